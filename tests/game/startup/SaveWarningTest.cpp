#include <fstream>

#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "game/startup/SaveWarning.h"
#include "game/state/SaveManager.h"
#include "tests/engine/EngineFixture.h"
#include "tests/game/ads/TempFolder.h"

// The player is told while progress cannot be saved, across scenes, until a save succeeds.
TEST_F(EngineTest, TheBannerShowsWhileSavesFailAndGoesWhenOneSucceeds) {
    TempFolder folder;
    SaveManager::ResetForTests();
    engine::SceneManager::Register("Empty", [] {});
    eng->StartScene("Empty");
    game::SaveWarning* banner = game::SaveWarning::Create();
    eng->RunFrame();
    EXPECT_FALSE(banner->Showing());

    // A file where the data folder should be: every save fails.
    std::ofstream(folder.file("data")) << "x";
    engine::Folders::SetPersistentData(folder.file("data"));
    {
        engine::LogCapture log;
        EXPECT_FALSE(SaveManager::SaveGame());
    }
    eng->RunFrame();
    EXPECT_TRUE(banner->Showing());
    engine::SceneManager::LoadScene("Empty");
    eng->RunFrame();
    eng->RunFrame();
    EXPECT_EQ(game::SaveWarning::Create(), banner);  // the same one, kept over the change
    EXPECT_TRUE(banner->Showing());

    engine::Folders::SetPersistentData(folder.file("good"));
    EXPECT_TRUE(SaveManager::SaveGame());
    eng->RunFrame();
    EXPECT_FALSE(banner->Showing());
    EXPECT_FALSE(SaveManager::FirstSaveFailure().empty());  // the run still reports it

    engine::Folders::SetPersistentData("");
    SaveManager::ResetForTests();
}
