/*
 * Hands the engine its scenes by calling one registration function after another, adds a "Boot"
 * scene with nothing but a camera, and returns "Start" as the name to open first.
 */
#include "game/scenes/GameContent.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/scenes/GalleryScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/StartScene.h"

namespace game {

std::string RegisterGameContent() {
    engine::SceneManager::Register("Boot", [] {
        auto* cam = engine::GameObject::Create("MainCamera");
        cam->AddComponent<engine::Camera>()->orthographicSize = 25;
    });
    RegisterGalleryScene();
    RegisterMenuScene();
    RegisterPlayScene();
    RegisterStartScene();
    return "Start";
}

}  // namespace game
