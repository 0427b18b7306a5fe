/*
 * Chooses what follows the first scene and builds that scene's objects. RegisterStartScene hands
 * the scene manager a builder that makes the camera, the start-up object, the save warning and,
 * when the options ask for them, a replaying or self-playing player. StartScene::Start then reads
 * the same options and the store filled by DontDestroyScript, and loads the menu or a prepared
 * level. The players survive scene changes, so the builder looks for an existing one before making
 * another.
 */
#include "game/scenes/StartScene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/render/Camera.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdServiceSettings.h"
#include "game/menu/MenuSceneManager.h"
#include "game/play/AimPlayer.h"
#include "game/play/AutoPlayer.h"
#include "game/play/LevelStarter.h"
#include "game/play/PlaySceneManager.h"
#include "game/play/SolutionFile.h"
#include "game/play/StartOptions.h"
#include "game/startup/DontDestroyScript.h"
#include "game/startup/SaveWarning.h"
#include "game/startup/ScreenShotScript.h"
#include "game/startup/TimeManager.h"
#include "game/state/Informations.h"

namespace game {

void StartScene::Start() {
    // The level asked for on the command line counts for the first opening only.
    int asked = Options().level;
    // Cleared before the choice below, so coming back to this scene later opens the menu, or in a
    // self-playing run the highest unlocked level, rather than the same level again.
    Options().level = 0;
    if (asked == 0 && !Options().autoplay) {
        engine::SceneManager::LoadScene(MenuSceneManager::SceneName);
        return;
    }
    // A self-playing run without a level plays the highest unlocked one.
    if (asked == 0) {
        // The list must exist by now: DontDestroyScript creates it in Awake, and it stays empty
        // when the ball-count file fails to load.
        const int levels = static_cast<int>(Informations::LevelBallCount->size());
        // The inner max keeps the upper bound at least 1, as clamp needs. With 100 levels a
        // LatestLevel of 140 gives 100; with none loaded, 7 gives 1.
        asked = std::clamp(Informations::LatestLevel, 1, std::max(levels, 1));
    }
    const std::string error = LevelStarter::PrepareLevel(asked);
    // An empty string means the level is ready; otherwise the run ends with exit code 1 and the
    // play scene is not loaded.
    if (!error.empty()) {
        engine::Log::Error("The game cannot start: " + error);
        Options().exitCode = 1;
        engine::Application::Quit();
        return;
    }
    engine::SceneManager::LoadScene("PlayScene");
}

void RegisterStartScene() {
    engine::SceneManager::Register(PlaySceneManager::StartSceneName, [] {
        engine::GameObject::Create("MainCamera")->AddComponent<engine::Camera>()->orthographicSize =
            25;
        // Made again each time the scene opens; only the first one stays (see its Awake).
        engine::GameObject* startUp = engine::GameObject::Create("DontDestroy");
        startUp->AddComponent<DontDestroyScript>();
        startUp->AddComponent<AdManager>();
        startUp->AddComponent<ScreenShotScript>();
        startUp->AddComponent<TimeManager>();
        engine::GameObject::Create("StartScene")->AddComponent<StartScene>();
        SaveWarning::Create();
        if (Options().replay && !engine::GameObject::FindObjectOfType<AimPlayer>(true)) {
            // A replay answers no consent question either.
            auto& ads = AdServiceSettings::Current();
            // A choice already preset is kept; only None is replaced.
            if (ads.presetConsent == AdServiceSettings::PresetConsent::None)
                ads.presetConsent = AdServiceSettings::PresetConsent::NonPersonalised;
            engine::GameObject* player = engine::GameObject::Create("ReplayPlayer");
            engine::GameObject::DontDestroyOnLoad(player);
            auto* aims = player->AddComponent<AimPlayer>();
            aims->aims = Options().replay->aims;
            aims->screenWidth = Options().replay->screenWidth;
            aims->screenHeight = Options().replay->screenHeight;
            aims->reportEnd = true;
        }
        if (Options().autoplay) {
            // No one is there to answer the consent question of a self-playing run.
            auto& ads = AdServiceSettings::Current();
            if (ads.presetConsent == AdServiceSettings::PresetConsent::None)
                ads.presetConsent = AdServiceSettings::PresetConsent::NonPersonalised;
            if (!engine::GameObject::FindObjectOfType<AutoPlayer>(true)) {
                engine::GameObject* player = engine::GameObject::Create("AutoPlayer");
                engine::GameObject::DontDestroyOnLoad(player);
                player->AddComponent<AutoPlayer>();
            }
        }
    });
}

}  // namespace game
