/*
 * Turns play and stop requests into voice ids obtained from the audio system: one id for the own
 * clip and a list for overlapping shots. Both ways of starting pass the same active check, and
 * without an audio system they do nothing. The system reads volume back from the source through a
 * raw owner pointer, so voices must end before their source does.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

AudioSource::~AudioSource() {
    if (voice_ || !oneShots_.empty()) Stop();
}

// The volume is clamped before scaling: volume 2 with scale 0.5 gives 0.5, and volume 0.5 with
// scale 3 gives 1.
float AudioSource::effectiveVolume(float scale) const {
    return mute ? 0.0f : Clamp01(Clamp01(volume) * std::max(0.0f, scale));
}

bool AudioSource::CanPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    // Reported once per source, so a call repeated each frame cannot flood the log.
    if (!loggedInactive_) {
        loggedInactive_ = true;
        Log::Error(std::string(what) + " on the switched-off audio source of \"" +
                   gameObject().name() + "\" ignored");
    }
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    AudioSystem* sys = AudioSystem::Instance();
    if (!sys) return;
    if (!clip) {
        if (!loggedNoClip_) {
            loggedNoClip_ = true;
            Log::Error("The audio source of \"" + gameObject().name() + "\" has no clip to play");
        }
        return;
    }
    // The old voice goes first, or it would sound on with no id here to stop it; id 0 is ignored.
    sys->StopVoice(voice_);
    voice_ = sys->StartVoice(clip, 1.0f, loop, this);
}

void AudioSource::Stop() {
    AudioSystem* sys = AudioSystem::Instance();
    if (sys) {
        sys->StopVoice(voice_);
        for (int id : oneShots_) sys->StopVoice(id);
    }
    voice_ = 0;
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    AudioSystem* sys = AudioSystem::Instance();
    if (!sys) return;
    if (!oneShot) {
        Log::Error("PlayOneShot on the audio source of \"" + gameObject().name() +
                   "\" was given no clip");
        return;
    }
    // Finished ids are dropped before adding one, which keeps the list from growing with each
    // shot.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [sys](int id) { return !sys->IsPlaying(id); }),
                    oneShots_.end());
    oneShots_.push_back(sys->StartVoice(oneShot, volumeScale, false, this));
}

bool AudioSource::isPlaying() const {
    AudioSystem* sys = AudioSystem::Instance();
    return voice_ && sys && sys->IsPlaying(voice_);
}

int AudioSource::oneShotsPlaying() const {
    AudioSystem* sys = AudioSystem::Instance();
    if (!sys) return 0;
    return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(),
                                          [sys](int id) { return sys->IsPlaying(id); }));
}

void AudioSource::Start() {
    started_ = true;
    if (playOnAwake) Play();
}

void AudioSource::OnEnable() {
    // Being enabled before Start is left to Start, so the clip is not begun twice.
    if (started_ && playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
