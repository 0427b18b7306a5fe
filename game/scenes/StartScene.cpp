#include "game/scenes/StartScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/render/Camera.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdServiceSettings.h"
#include "game/play/AutoPlayer.h"
#include "game/play/LevelStarter.h"
#include "game/play/PlaySceneManager.h"
#include "game/play/StartOptions.h"
#include "game/state/DontDestroyScript.h"
#include "game/state/Informations.h"
#include "game/state/ScreenShotScript.h"
#include "game/state/TimeManager.h"

namespace game {

void StartScene::Start() {
    // The level asked for on the command line counts for the first opening only.
    const int asked = Options().level;
    Options().level = 0;
    if (asked == 0 && engine::SceneManager::Exists("MenuScene")) {
        engine::SceneManager::LoadScene("MenuScene");
        return;
    }
    int level = asked;
    if (level == 0) {
        const int levels = Informations::LevelBallCount
                               ? static_cast<int>(Informations::LevelBallCount->size())
                               : 0;
        level = Informations::LatestLevel < 1 ? 1 : Informations::LatestLevel;
        if (level > levels) level = levels;
    }
    const std::string error = LevelStarter::PrepareLevel(level);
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
