// The play screen around the game: pause menu, sounds, colour theme and border.
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/play/PlaySceneManager.h"
#include "game/state/Informations.h"
#include "game/state/SaveManager.h"

namespace game {

using engine::GameObject;

void PlaySceneManager::PauseMenu_Open() {
    PlayClickSound();
    Show(PauseMenuContainer, true);
    UIOpen = true;
    CancelAim();
    // Set straight on the engine, leaving CurrentTimeScale alone, so that PauseMenu_Continue can
    // bring back the speed from before the pause, fast-forward included.
    engine::Time::timeScale = 0;
}

void PlaySceneManager::PauseMenu_Continue() {
    PlayClickSound();
    engine::Time::timeScale = CurrentTimeScale;
    Show(PauseMenuContainer, false);
    Show(RestartQuestionContainer, false);
    Show(MenuQuestionContainer, false);
    // Must come after the containers are hidden, because ReleaseUI reads which of them are still
    // active; called earlier it would keep UIOpen set.
    ReleaseUI();
}

void PlaySceneManager::PauseMenu_Restart() {
    PlayClickSound();
    Show(RestartQuestionContainer, true);
}

void PlaySceneManager::PauseMenu_RestartQuestionNo() {
    PlayClickSound();
    Show(RestartQuestionContainer, false);
}

void PlaySceneManager::PauseMenu_RestartQuestionYes() {
    // The level played here, as itself, even after a win has shown the next one.
    ReplayLevel();
}

void PlaySceneManager::PauseMenu_Menu() {
    PlayClickSound();
    Show(MenuQuestionContainer, true);
}

void PlaySceneManager::PauseMenu_MenuQuestionNo() {
    PlayClickSound();
    Show(MenuQuestionContainer, false);
}

void PlaySceneManager::PauseMenu_MenuQuestionYes() {
    PlayClickSound();
    // The open menu left the engine's time scale at 0, so normal speed is set before the next
    // scene loads.
    SetTimeScale(1);
    engine::SceneManager::LoadScene(MenuSceneName);
}

void PlaySceneManager::PuaseMenu_Sound() {
    Informations::SoundOn = !Informations::SoundOn;
    PauseMenu_UpdateSound();
    // Played after the flip, so turning the sound on is heard and turning it off is silent.
    PlayClickSound();
    UpdateMusic();
    SaveManager::SaveGame();
}

void PlaySceneManager::PauseMenu_UpdateSound() {
    Show(SoundIcon_On, Informations::SoundOn);
    Show(SoundIcon_Off, !Informations::SoundOn);
}

void PlaySceneManager::PlayClickSound() {
    if (Informations::SoundOn && AudioSource_Click) AudioSource_Click->Play();
}

void PlaySceneManager::PlayEffect(const std::shared_ptr<engine::AudioClip>& clip) {
    if (Informations::SoundOn && AudioSourceExtra && clip) AudioSourceExtra->PlayOneShot(clip);
}

void PlaySceneManager::PlayLaunchTick() {
    if (!Informations::SoundOn || !AudioSource_Launch) return;
    // Real time, not game time, spaces the ticks, so a fast-forwarded volley cannot tick closer
    // than LaunchTickSpacing; a negative lastLaunchTick_ lets a tick through at once.
    const double now = engine::Time::unscaledTime;
    if (lastLaunchTick_ >= 0 && now - lastLaunchTick_ < LaunchTickSpacing) return;
    lastLaunchTick_ = now;
    AudioSource_Launch->Play();
}

// Brings the music in line with SoundOn and can be called repeatedly, since a track already
// playing runs on rather than starting again.
void PlaySceneManager::UpdateMusic() {
    if (!AudioSource_Music) return;
    if (!Informations::SoundOn)
        AudioSource_Music->Stop();
    else if (!AudioSource_Music->isPlaying())
        AudioSource_Music->Play();
}

// Clip 1 is the power-up and clip 2 the laser; another index, or a clip not set, plays nothing.
void PlaySceneManager::PlaySound(int clipIndex) {
    if (!Informations::SoundOn || !AudioSourceExtra) return;
    if (clipIndex == 1 && AudioClipPowerUp)
        AudioSourceExtra->PlayOneShot(AudioClipPowerUp);
    else if (clipIndex == 2 && AudioClipLaser)
        AudioSourceExtra->PlayOneShot(AudioClipLaser);
}

void PlaySceneManager::SetTheColors() {
    for (engine::Image* image : ColoringList)
        if (image) image->SetColor(Informations::CorrectColor);
}

void PlaySceneManager::ApplyTheBgGradient() {
    for (engine::Image* image : GradientList)
        if (image) image->sprite = engine::Sprite::Load("images/Bg_Gradient");
}

void PlaySceneManager::ChangeNeonBorderColor() {
    if (!NeonBorder || BorderColors.empty()) return;
    GameObject& border = NeonBorder->gameObject();
    border.SetActive(false);
    int i = engine::Random::Range(0, static_cast<int>(BorderColors.size()));
    NeonBorder->SetColor(BorderColors[i]);
    border.SetActive(true);
}

// Works out UIOpen afresh instead of clearing it, so closing one panel does not free the input
// while another is open. Closing the advert pop-up over the pause menu, for example, leaves UIOpen
// true; once levelEnded_ is set it stays true whatever is closed.
void PlaySceneManager::ReleaseUI() {
    auto open = [](GameObject* o) { return o && o->activeSelf(); };
    UIOpen = levelEnded_ || open(PauseMenuContainer) || open(AdPopUpContainer);
}

}  // namespace game
