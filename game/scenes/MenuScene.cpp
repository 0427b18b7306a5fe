/*
 * Registers the menu scene and builds its objects when it is loaded. One object carries the
 * controller, the daily login and quest managers and the time manager, linked to each other by
 * plain pointers. Sounds and skin pictures are loaded into the controller next, and
 * BuildMenuScreen then adds the interface. That call comes last because it fills in links on the
 * controller and on both managers, which must exist by then.
 */
#include "game/scenes/MenuScene.h"

#include <cstdio>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "game/ads/AdManager.h"
#include "game/menu/DailyLoginManager.h"
#include "game/menu/MenuSceneManager.h"
#include "game/menu/QuestManager.h"
#include "game/scenes/MenuScreen.h"
#include "game/scenes/MenuTemplates.h"
#include "game/startup/TimeManager.h"

namespace game {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;

namespace {

constexpr int kSkinCount = 22;  // the shop's skins, in the play scene's order

void BuildMenuScene() {
    GameObject* cameraObject = GameObject::Create("MainCamera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>()->orthographicSize = 25;

    GameObject* managerObject = GameObject::Create("MenuSceneManager");
    auto* manager = managerObject->AddComponent<MenuSceneManager>();
    auto* daily = managerObject->AddComponent<DailyLoginManager>();
    auto* quests = managerObject->AddComponent<QuestManager>();
    manager->timeManager = managerObject->AddComponent<TimeManager>();
    manager->dailyLoginManager = daily;
    manager->questManager = quests;
    daily->menuSceneManager = manager;
    quests->menuSceneManager = manager;

    GameObject* sounds = GameObject::Create("Sounds", managerObject);
    manager->AudioSource_Click = sounds->AddComponent<AudioSource>();
    manager->AudioSource_Click->clip = AudioClip::Load("sounds/click");
    // Gets no clip here, unlike the click source; the purchase and reward clips are kept
    // separately on the controller.
    manager->AudioSourceExtra = sounds->AddComponent<AudioSource>();
    manager->AudioClipPurchase = AudioClip::Load("sounds/purchase");
    manager->AudioClipCompleted = AudioClip::Load("sounds/reward");

    for (int i = 0; i < kSkinCount; ++i) {
        // Two-digit names, so i = 7 gives "images/ball_skin_07"; at 19 characters plus the
        // terminator they fit the buffer. The list index is the skin's number, so the order
        // matters.
        char path[32];
        std::snprintf(path, sizeof path, "images/ball_skin_%02d", i);
        manager->SkinImageList.push_back(engine::Sprite::Load(path));
    }

    BuildMenuScreen(*manager);
}

}  // namespace

void RegisterMenuScene() {
    RegisterMenuTemplates();
    // How the advertising gateway reaches this scene's controller.
    AdManager::RegisterSceneController<MenuSceneManager>("MenuSceneManager");
    engine::SceneManager::Register(MenuSceneManager::SceneName, BuildMenuScene);
}

}  // namespace game
