#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
constexpr int kChannels = 32;
// The device opens from this frame on (two are on screen), at the first that follows a frame
// that came on time, and by kOpenBy whatever the frames took: a scene's first drawn frames are
// its heaviest, and on one processor the opening took 6 ms of the level's third.
constexpr int64_t kOpenAtFrame = 3;
constexpr int64_t kOpenBy = 30;
constexpr float kOnTime = 1.25f;  // of a frame at the target rate

bool LastFrameCameOnTime() {
    const int rate = Time::targetFrameRate > 0 ? Time::targetFrameRate : 60;
    return Time::unscaledDeltaTime <= kOnTime / static_cast<float>(rate);
}
// Frame times summed in floating point land a hair past or short of a length.
constexpr double kEndTolerance = 1e-6;

int MixVolume(float v) {
    return static_cast<int>(std::lround(Clamp01(v) * MIX_MAX_VOLUME));
}
}  // namespace

AudioSystem::AudioSystem(bool allowDevice) : allowDevice_(allowDevice) {}

AudioSystem::~AudioSystem() {
    // A device still opening is waited for, to be closed; one never asked for stays shut.
#ifdef NV_AUDIO_OPENS_APART
    if (opener_.joinable()) opener_.join();
#endif
    if (opening_) deviceOpen_ = openDone_.load(std::memory_order_acquire) && openOk_;
    if (!deviceOpen_) return;
    const Mixer* mix = Mixer::Loaded();
    mix->HaltChannel(-1);
    mix->HaltMusic();
    mix->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioSystem* AudioSystem::Instance() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<AudioSystem>() : nullptr;
}

bool AudioSystem::OpenDevice(std::string& why) {
    const Mixer* mix = Mixer::Load(why);
    if (!mix) {
        why = "The sound library did not load (" + why + "); sounds stay silent";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("No audio device (") + SDL_GetError() + "); sounds stay silent";
        return false;
    }
    if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        why = std::string("The audio device did not open (") + Mix_GetError() +
              "); sounds stay silent";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mix->AllocateChannels(kChannels);
    return true;
}

void AudioSystem::BeginOpening() {
    if (!allowDevice_ || deviceTried_) return;
    deviceTried_ = true;
    opening_ = true;
    auto open = [this] {
        openOk_ = OpenDevice(openFailure_);
        openDone_.store(true, std::memory_order_release);
    };
#ifdef NV_AUDIO_OPENS_APART
    try {
        opener_ = std::thread([open] {
            open();
            SDL_TLSCleanup();  // SDL's per-thread error text, kept for threads SDL did not start
        });
        return;
    } catch (...) {
        // No thread to be had: open it here.
    }
#endif
    open();
}

void AudioSystem::WaitForDevice() {
    if (soundAsked_) BeginOpening();
#ifdef NV_AUDIO_OPENS_APART
    if (opener_.joinable()) opener_.join();
#endif
    DeviceReady();
}

bool AudioSystem::DeviceReady() {
    if (!opening_ || !openDone_.load(std::memory_order_acquire)) return deviceOpen_;
#ifdef NV_AUDIO_OPENS_APART
    if (opener_.joinable()) opener_.join();
#endif
    opening_ = false;
    deviceOpen_ = openOk_;
    if (!deviceOpen_) Log::Info(openFailure_);
    if (deviceOpen_) channelOwner_.assign(kChannels, 0);
    for (Voice& v : voices_) {
        if (!v.waiting) continue;
        v.waiting = false;
        if (deviceOpen_) PlayOnDevice(v);
    }
    return deviceOpen_;
}

void AudioSystem::PlayOnDevice(Voice& v) {
    const Mixer* mix = Mixer::Loaded();
    // The mixer has one stream: a second long loop meanwhile is decoded as any sound.
    if (v.loop && v.clip->length() >= AudioClip::kStreamedFrom && streamOwner_ == 0) {
        if (Mix_Music* stream = v.clip->stream()) {
            mix->VolumeMusic(MixVolume(v.applied));
            if (mix->PlayMusic(stream, -1) == 0) {
                v.streamed = true;
                streamOwner_ = v.id;
                return;
            }
        }
    }
    Mix_Chunk* chunk = v.clip->chunk();
    if (!chunk) return;
    int ch = mix->GroupAvailable(-1);  // a free channel, so its volume is set before it sounds
    if (ch < 0 || ch >= static_cast<int>(channelOwner_.size())) return;
    mix->Volume(ch, MixVolume(v.applied));
    if (mix->PlayChannel(ch, chunk, v.loop ? -1 : 0) >= 0) {
        v.channel = ch;
        channelOwner_[ch] = v.id;
    }
}

float AudioSystem::VolumeOf(const Voice& v) const {
    return v.owner ? v.owner->effectiveVolume(v.scale) : Clamp01(v.scale);
}

int AudioSystem::StartVoice(const std::shared_ptr<AudioClip>& clip, float volumeScale, bool loop,
                            const AudioSource* owner) {
    if (!clip) return 0;
    Voice v{nextId_++, clip, Time::unscaledTime, loop, -1, owner, volumeScale, 0, false};
    v.applied = VolumeOf(v);
#ifdef NV_AUDIO_OPENS_APART
    soundAsked_ = true;  // it plays once EarlyUpdate has opened the device (or WaitForDevice)
#else
    BeginOpening();
#endif
    if (DeviceReady())
        PlayOnDevice(v);
    else
        v.waiting = opening_ || (allowDevice_ && !deviceTried_);
    voices_.push_back(std::move(v));
    ++playedCount_;
    ++playedByClip_[clip->name()];
    return voices_.back().id;
}

AudioSystem::Voice* AudioSystem::FindVoice(int id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::FindVoice(int id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void AudioSystem::HaltChannel(const Voice& v) {
    if (v.streamed) {
        if (streamOwner_ != v.id) return;
        Mixer::Loaded()->HaltMusic();
        streamOwner_ = 0;
        return;
    }
    // A channel may have been handed to a newer voice once this one went quiet in the mixer.
    if (v.channel < 0 || channelOwner_[v.channel] != v.id) return;
    Mixer::Loaded()->HaltChannel(v.channel);
    channelOwner_[v.channel] = 0;
}

void AudioSystem::StopVoice(int id) {
    if (id == 0) return;
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    HaltChannel(*it);
    voices_.erase(it);
}

bool AudioSystem::Finished(const Voice& v) const {
    if (v.loop && v.clip->length() > 0) return false;
    return Time::unscaledTime - v.start + kEndTolerance >= v.clip->length();
}

bool AudioSystem::IsPlaying(int id) const {
    const Voice* v = FindVoice(id);
    return v && !Finished(*v);
}

int AudioSystem::playedCount(const std::string& clipName) const {
    auto it = playedByClip_.find(clipName);
    return it == playedByClip_.end() ? 0 : it->second;
}

int AudioSystem::voicesPlaying() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [this](const Voice& v) { return !Finished(v); }));
}

void AudioSystem::EarlyUpdate() {
    // The device opens apart from the first frames' drawing: loading the mixer and reaching
    // the sound server competed with it for the processor and the address space.
    if (Time::frameCount >= kOpenAtFrame && (LastFrameCameOnTime() || Time::frameCount >= kOpenBy))
        BeginOpening();
    DeviceReady();
    // A voice waiting for the device stays until it has played there, even when short.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [this](const Voice& v) { return !v.waiting && Finished(v); }),
                  voices_.end());
    if (!deviceOpen_) return;
    for (Voice& v : voices_) {
        float now = VolumeOf(v);
        if (now == v.applied) continue;
        v.applied = now;
        if (v.streamed && streamOwner_ == v.id)
            Mixer::Loaded()->VolumeMusic(MixVolume(now));
        else if (v.channel >= 0 && channelOwner_[v.channel] == v.id)
            Mixer::Loaded()->Volume(v.channel, MixVolume(now));
    }
}

}  // namespace engine
