#include "game/scenes/StartScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/play/AutoPlayer.h"
#include "game/play/LevelStarter.h"
#include "game/play/PlaySceneManager.h"
#include "game/play/StartOptions.h"

namespace game {

void RegisterStartScene() {
    engine::SceneManager::Register(PlaySceneManager::StartSceneName, [] {
        engine::GameObject::Create("MainCamera")->AddComponent<engine::Camera>()->orthographicSize =
            25;
        engine::GameObject::Create("LevelStarter")->AddComponent<LevelStarter>();
        if (Options().autoplay && !engine::GameObject::FindObjectOfType<AutoPlayer>(true)) {
            engine::GameObject* player = engine::GameObject::Create("AutoPlayer");
            engine::GameObject::DontDestroyOnLoad(player);
            player->AddComponent<AutoPlayer>();
        }
    });
}

}  // namespace game
