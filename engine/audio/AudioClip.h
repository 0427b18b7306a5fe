#pragma once
#include <memory>
#include <string>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// A sound (WAV or OGG Vorbis). Its length is read from the file itself, so it is known without
// an audio device; the samples for the device are decoded only once a device is open.
class AudioClip {
  public:
    // "sounds/block_hit" under assets/, trying .wav then .ogg; cached by path. nullptr (with an
    // error naming the path and what was wrong) when missing or unreadable.
    static std::shared_ptr<AudioClip> Load(const std::string& resourcePath);
    // A sound file by its own path (not cached).
    static std::shared_ptr<AudioClip> LoadFile(const std::string& filePath);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }  // resource path, or the file's stem
    const std::string& file() const { return file_; }
    float length() const { return length_; }  // seconds
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }

    // Decoded for the open device on first use (engine use); nullptr if that fails.
    Mix_Chunk* chunk();
    // Whether it was, that is whether a device has played it.
    bool decoded() const { return chunk_ != nullptr; }

    // A looping sound at least this long (music) plays from its file as it goes: decoded
    // whole for the device, 16 seconds take 2.8 MB.
    static constexpr float kStreamedFrom = 8;
    // Opened to be read as it plays (engine use); nullptr if that fails.
    _Mix_Music* stream();
    bool streamed() const { return stream_ != nullptr; }

  private:
    AudioClip() = default;

    std::string name_;
    std::string file_;
    float length_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    Mix_Chunk* chunk_ = nullptr;
    bool chunkFailed_ = false;
    _Mix_Music* stream_ = nullptr;
    bool streamFailed_ = false;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

}  // namespace engine
