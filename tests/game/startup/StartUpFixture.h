#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/Time.h"
#include "game/ads/AdManager.h"
#include "game/scenes/GameContent.h"
#include "game/startup/DontDestroyScript.h"
#include "game/state/Informations.h"
#include "game/state/SaveManager.h"
#include "tests/game/ads/FakeAdService.h"
#include "tests/game/ads/TempFolder.h"

// Runs the game's first scene as separate "processes" over one data folder: each Launch is a
// fresh engine and a store back at its process-start values. The advertising service is a
// scripted fake unless a test puts in another.
class StartUpTest : public ::testing::Test {
  protected:
    static constexpr const char* kFirstScene = "Start";
    // Stands in for the play scene the first scene opens.
    static constexpr const char* kNextObject = "PlaySceneStandIn";
    static constexpr const char* kMenuObject = "MenuSceneStandIn";

    void SetUp() override {
        previousAssets_ = engine::Folders::Assets();
        engine::Folders::SetAssets(std::string(NV_TEST_FIXTURES) + "/startup/assets");
        engine::Folders::SetPersistentData(data.path());
        engine::Clock::SetOverride([this] { return now; });
        game::AdManager::SetServiceFactory([this] {
            ++servicesMade;
            return std::static_pointer_cast<game::AdService>(service);
        });
        // The game's own content, but with the menu and the play scene replaced: these tests
        // are about what happens before them.
        EXPECT_EQ(game::RegisterGameContent(), std::string(kFirstScene));
        engine::SceneManager::Register("PlayScene",
                                       [] { engine::GameObject::Create(kNextObject); });
        engine::SceneManager::Register("MenuScene",
                                       [] { engine::GameObject::Create(kMenuObject); });
        engine::SceneManager::Register("StartUpNextScene",
                                       [] { engine::GameObject::Create("SomethingElse"); });
    }
    void TearDown() override {
        eng.reset();
        game::AdManager::SetServiceFactory({});
        engine::Clock::SetOverride({});
        engine::Folders::SetAssets(previousAssets_);
        Informations::ResetToProcessStart();
        SaveManager::ResetForTests();
    }

    // A new process: fresh engine and store, the same data folder; runs the first frame.
    void Launch(const char* scene = kFirstScene) {
        eng.reset();
        Informations::ResetToProcessStart();
        SaveManager::ResetForTests();
        service = std::make_shared<fake::Service>();
        servicesMade = 0;
        engine::EngineConfig config;
        config.headless = true;
        eng = std::make_unique<engine::Engine>(config);
        eng->StartScene(scene);
        eng->RunFrame();
    }
    void RunGameSeconds(double seconds) {
        double end = engine::Time::time + seconds;
        while (engine::Time::time < end - 1e-9) eng->RunFrame();
    }
    std::string SaveFile() const { return data.file(SaveManager::kSaveFileName); }

    TempFolder data;
    engine::DateTime now =
        engine::DateTime::FromParts(2026, 6, 1, 9, 30, 0, engine::DateTime::Kind::Local);
    std::shared_ptr<fake::Service> service = std::make_shared<fake::Service>();
    int servicesMade = 0;
    std::unique_ptr<engine::Engine> eng;

  private:
    std::string previousAssets_;
};
