#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Platform.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdManager.h"
#include "game/menu/DailyLoginManager.h"
#include "game/menu/MenuSceneManager.h"
#include "game/menu/QuestManager.h"
#include "game/scenes/GameContent.h"
#include "game/state/Informations.h"
#include "game/state/SaveManager.h"
#include "tests/game/ads/FakeAdService.h"
#include "tests/game/ads/TempFolder.h"

// The game from its first scene into the menu, headless, as separate "processes" over one
// data folder: each Launch is a fresh engine and a store back at its process-start values.
// The clock is the test's, the advertising service a scripted fake, the content the game's.
class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Folders::SetPersistentData(data.path());
        engine::Clock::SetOverride([this] { return now; });
        game::AdManager::SetServiceFactory(
            [this] { return std::static_pointer_cast<game::AdService>(service); });
        game::RegisterGameContent();
    }
    void TearDown() override {
        eng.reset();
        game::AdManager::SetServiceFactory({});
        engine::Clock::SetOverride({});
        Informations::ResetToProcessStart();
        SaveManager::ResetForTests();
    }

    // A new process. `beforeMenu` runs once the store is loaded, before the menu starts (a
    // returning player's progress, a shorter level set). Returns with the menu started.
    void Launch(const std::function<void()>& beforeMenu = {}) {
        eng.reset();
        Informations::ResetToProcessStart();
        SaveManager::ResetForTests();
        service = std::make_shared<fake::Service>();
        engine::EngineConfig config;
        config.headless = true;
        eng = std::make_unique<engine::Engine>(config);
        eng->StartScene("Start");
        eng->RunFrame();  // the store is filled; the menu opens at the end of this frame
        if (beforeMenu) beforeMenu();
        eng->RunFrame();
        ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "MenuScene");
        menu = engine::GameObject::Find("MenuSceneManager")->GetComponent<game::MenuSceneManager>();
        ASSERT_NE(menu, nullptr);
    }
    // A returning player: a first run already saved, and the calendar's first day taken care
    // of, so a test starts from a known store.
    void LaunchReturning(const std::function<void()>& setUp) {
        Launch([&] {
            Informations::PlayedALevel = true;
            if (setUp) setUp();
        });
    }

    void RunGameSeconds(double seconds) {
        double end = engine::Time::time + seconds;
        while (engine::Time::time < end - 1e-9) eng->RunFrame();
    }
    // Presses and releases the pointer on the middle of the object's rectangle.
    void Click(engine::GameObject* object) {
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(object->activeInHierarchy()) << object->name() << " is hidden";
        engine::Canvas::ForceUpdateCanvases();
        auto* rect = object->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        engine::Vec2 at = engine::Canvas::CanvasToScreen(rect->worldRect().center());
        engine::Input::InjectPointer(at, true);
        eng->RunFrame();
        engine::Input::InjectPointer(at, false);
        eng->RunFrame();
    }
    // Seen on screen: it and everything above it showing.
    bool Shown(engine::GameObject* object) const { return object && object->activeInHierarchy(); }
    // Switched on by the code, whether or not its panel is open.
    static bool On(engine::GameObject* object) { return object && object->activeSelf(); }

    static engine::DateTime At(int year, int month, int day, int hour = 12, int minute = 0,
                               int second = 0) {
        return engine::DateTime::FromParts(year, month, day, hour, minute, second,
                                           engine::DateTime::Kind::Local);
    }

    TempFolder data;
    engine::DateTime now = At(2026, 6, 1, 9, 30);
    std::shared_ptr<fake::Service> service = std::make_shared<fake::Service>();
    std::unique_ptr<engine::Engine> eng;
    game::MenuSceneManager* menu = nullptr;
};
