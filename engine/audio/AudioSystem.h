#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#include <thread>
#define NV_AUDIO_OPENS_APART 1
#endif

#include "engine/core/Engine.h"

namespace engine {

class AudioClip;
class AudioSource;

// The voices now playing. Timing comes from each clip's length in real (unscaled) time, the
// same with a device and without, so headless runs and tests hear "silently" what a player
// hears. A windowed run opens the SDL_mixer device on a thread of its own, begun at the frame
// after the first sound was asked for, or at the third frame if no sound comes sooner, so
// neither the library's loading nor the device's opening holds up a frame or shares one with
// the first frames' drawing; sounds started before it is open play once it is (from their
// start), none is lost. Headless runs, and runs whose device cannot open
// (logged once), use the silent backend. The browser opens it at the first sound, at once.
class AudioSystem : public EngineSystem {
  public:
    explicit AudioSystem(bool allowDevice);
    ~AudioSystem() override;

    // The current engine's audio system, or nullptr.
    static AudioSystem* Instance();

    // Starts a voice; returns its id (never 0), or 0 without a clip. With an owner, the voice
    // follows the owner's volume and mute times volumeScale; without one, volumeScale is its
    // volume. An owner stops its voices before it goes away.
    int StartVoice(const std::shared_ptr<AudioClip>& clip, float volumeScale, bool loop,
                   const AudioSource* owner);
    void StopVoice(int id);
    bool IsPlaying(int id) const;

    // Voices started since the system began, in total and of one clip (by name).
    int playedCount() const { return playedCount_; }
    int playedCount(const std::string& clipName) const;
    // Voices playing right now (all sources).
    int voicesPlaying() const;
    // True while no device plays the sounds.
    bool silent() const { return !deviceOpen_; }
    // Waits for the device a sound asked for to be open or to have failed (tests).
    void WaitForDevice();
    // True once the device's opening has begun (tests).
    bool deviceTried() const { return deviceTried_; }

    void EarlyUpdate() override;  // forgets voices whose time is up, follows volume changes

  private:
    struct Voice {
        int id;
        std::shared_ptr<AudioClip> clip;
        double start;  // Time::unscaledTime when started
        bool loop;
        int channel;  // mixer channel, -1 = silent
        const AudioSource* owner;
        float scale;
        float applied;  // volume last given to the channel
        bool waiting;   // started while the device was opening: to play once it is open
        bool streamed = false;  // plays as the mixer's one stream (music), not on a channel
    };
    bool Finished(const Voice& v) const;
    void BeginOpening();
    // True once the device is open; takes in the opening's outcome when it has come.
    bool DeviceReady();
    // Loads the mixer and opens the device (on any thread); false with the reason in `why`.
    static bool OpenDevice(std::string& why);
    void PlayOnDevice(Voice& v);
    Voice* FindVoice(int id);
    const Voice* FindVoice(int id) const;
    void HaltChannel(const Voice& v);
    float VolumeOf(const Voice& v) const;

    std::vector<Voice> voices_;
    std::vector<int> channelOwner_;  // voice id each mixer channel was last given to
    int streamOwner_ = 0;            // voice id playing as the stream, 0 for none
    std::map<std::string, int> playedByClip_;
    int nextId_ = 1;
    int playedCount_ = 0;
    bool allowDevice_;
    bool deviceOpen_ = false;
    bool deviceTried_ = false;
    bool opening_ = false;
    bool soundAsked_ = false;  // a sound came before the device was tried
#ifdef NV_AUDIO_OPENS_APART
    std::thread opener_;
#endif
    std::atomic<bool> openDone_{false};
    bool openOk_ = false;      // written by the opener before openDone_
    std::string openFailure_;  // likewise
};

}  // namespace engine
