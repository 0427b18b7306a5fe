#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays its own clip (one voice, restarted by Play) and any number of overlapping one-shots.
// A voice counts as playing for its clip's length in real time, with or without a device.
// Switching the source off stops everything it plays; a switched-off source does not play.
class AudioSource : public Component {
  public:
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1;          // 0..1; changes reach voices already playing
    bool loop = false;         // the own clip repeats until Stop
    bool mute = false;         // voices keep their timing but are silent
    bool playOnAwake = false;  // plays the own clip when the source starts or is switched on

    // Restarts the own clip from its beginning (one-shots carry on).
    void Play();
    // Stops the own clip and every one-shot of this source.
    void Stop();
    // Plays a clip once, overlapping whatever this source already plays.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    // The own clip is playing (one-shots do not count).
    bool isPlaying() const;
    // One-shots of this source still playing.
    int oneShotsPlaying() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // The volume voices of this source get (mute and volume applied); engine use.
    float effectiveVolume(float scale) const;

  private:
    bool CanPlay(const char* what);

    int voice_ = 0;  // the own clip's voice, 0 = none
    std::vector<int> oneShots_;
    bool loggedNoClip_ = false;
    bool loggedInactive_ = false;
    bool started_ = false;
    friend class AudioSystem;
};

}  // namespace engine
