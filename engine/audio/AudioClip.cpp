/*
 * Loads sound files, works out their rate, channels and length, and opens playable data only when
 * it is first asked for. Load finds the file and caches the clip; LoadFile reads the bytes and
 * tries Ogg Vorbis, then plain WAV headers, then SDL's decoder. The bytes are dropped afterwards:
 * chunk() and stream() open the file again through the mixer, so it has to stay in place.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>

#include "engine/audio/Mixer.h"
#include "engine/audio/OggLength.h"
#include "engine/audio/WavLength.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The map shares ownership, so a clip got through Load outlives its last user.
std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourcePath) {
    auto file = Resources::Resolve(resourcePath, {".wav", ".ogg"});
    if (!file) {
        Log::Error("No sound \"" + resourcePath + "\" (.wav or .ogg) in the assets folder");
        return nullptr;
    }
    // Keyed by the file found: the assets folder may be switched (tests, tools).
    auto it = Cache().find(*file);
    if (it != Cache().end()) return it->second;
    auto clip = LoadFile(*file);
    // Failures are not cached, so the next Load tries the file again.
    if (!clip) return nullptr;
    clip->name_ = resourcePath;
    Cache()[*file] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& filePath) {
    std::string bytes;
    if (!ReadWholeFile(filePath, bytes)) {
        Log::Error("Cannot read the sound file \"" + filePath + "\"");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->file_ = filePath;
    clip->name_ = std::filesystem::path(filePath).stem().string();

    // The content decides, not the extension. The size is tested first to keep memcmp within the
    // bytes read.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        std::string why;
        OggInfo info;
        if (!ReadOggVorbisInfo(bytes, info, why)) {
            Log::Error("Sound file \"" + filePath +
                       "\" is not a readable Ogg Vorbis stream: " + why);
            return nullptr;
        }
        clip->frequency_ = info.rate;
        clip->channels_ = info.channels;
        // Dividing as double keeps the fraction: 66150 samples at 44100 give 1.5 seconds.
        clip->length_ = static_cast<float>(static_cast<double>(info.samples) / info.rate);
        return clip;
    }

    // A plain WAV's length is in its headers: its samples are decoded once a device plays it.
    if (WavInfo info; ReadPlainWavInfo(bytes, info)) {
        clip->frequency_ = info.rate;
        clip->channels_ = info.channels;
        clip->length_ = static_cast<float>(static_cast<double>(info.frames) / info.rate);
        return clip;
    }

    // Other WAVs: SDL decodes every flavour it knows (PCM, float, ADPCM) without a device.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 hands rw over to SDL, which closes it on failure as well.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wav, &buffer, &length)) {
        Log::Error("Sound file \"" + filePath + "\" is neither a readable WAV nor Ogg Vorbis (" +
                   SDL_GetError() + ")");
        return nullptr;
    }
    // Only the byte count is needed, so the samples go before the checks that may return.
    SDL_FreeWAV(buffer);
    // Bytes in one sample of every channel: 16-bit stereo gives 16 / 8 * 2 = 4, so 176400 bytes at
    // 44100 Hz are 44100 frames, one second.
    int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    if (wav.freq <= 0 || frameBytes <= 0) {
        Log::Error("Sound file \"" + filePath + "\" has no sample rate or channels");
        return nullptr;
    }
    clip->frequency_ = wav.freq;
    clip->channels_ = wav.channels;
    clip->length_ = static_cast<float>(static_cast<double>(length / frameBytes) / wav.freq);
    return clip;
}

AudioClip::~AudioClip() {
    // A chunk or a stream exists once the mixer does.
    if (chunk_) Mixer::Loaded()->FreeChunk(chunk_);
    if (stream_) Mixer::Loaded()->FreeMusic(stream_);
}

Mix_Chunk* AudioClip::chunk() {
    // A failure is remembered like a success, so a bad file or an absent mixer is logged once and
    // not tried again on each call.
    if (chunk_ || chunkFailed_) return chunk_;
    const Mixer* mix = Mixer::Loaded();
    chunk_ = mix ? mix->LoadWAV(file_.c_str()) : nullptr;
    if (!chunk_) {
        chunkFailed_ = true;
        Log::Error("Cannot decode the sound \"" + name_ +
                   "\" for the audio device: " + Mix_GetError());
    }
    return chunk_;
}

Mix_Music* AudioClip::stream() {
    // Has its own flag, so a failed chunk does not keep the same file from being streamed.
    if (stream_ || streamFailed_) return stream_;
    const Mixer* mix = Mixer::Loaded();
    stream_ = mix ? mix->LoadMUS(file_.c_str()) : nullptr;
    if (!stream_) {
        streamFailed_ = true;
        Log::Error("Cannot open the sound \"" + name_ + "\" to play as it goes: " + Mix_GetError());
    }
    return stream_;
}

}  // namespace engine
