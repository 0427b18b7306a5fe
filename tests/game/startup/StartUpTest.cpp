/*
 * Launches the first scene over a data folder that is empty, saved, old or damaged, and checks the
 * resulting values, files, advert requests and next scene. Launch resets the values in memory but
 * keeps the folder, so whatever survives a second Launch came from the save file. Several tests
 * use the same trick by hand: reset, then LoadGame. The command-line options are global and are
 * not reset by Launch, so tests that set them put them back themselves.
 */
#include <fstream>
#include <regex>

#include "engine/core/Log.h"
#include "game/play/StartOptions.h"
#include "tests/game/startup/StartUpFixture.h"

using engine::GameObject;

namespace {
// The component serves as the mark of a start-up object. Destroyed objects can still be in the
// engine's list, so they are left out; otherwise a copy that has just removed itself would be
// counted.
int CountStartUpObjects() {
    int n = 0;
    for (GameObject* o : engine::Engine::Current().objects())
        if (!o->destroyed() && o->GetComponent<DontDestroyScript>()) ++n;
    return n;
}

// A save as an older or newer game would have left it, with that many skin entries.
void WriteSaveWithSkins(size_t entries) {
    // Starts from reset values so that nothing from an earlier case gets into the file. The values
    // in memory stay as saved until the caller launches, which resets them and has to load them
    // back.
    Informations::ResetToProcessStart();
    Informations::GameRanOnThisDeviceBefore = true;
    Informations::UserID = "kept-user";
    Informations::LatestLevel = 4;
    Informations::TotalGold = 321;
    auto skins = std::make_shared<SkinOwnership>(entries, false);
    for (size_t i = 0; i < entries; i += 3) (*skins)[i] = true;  // 0, 3, 6, ...
    Informations::BallSkinOwnedList = skins;
    ASSERT_TRUE(SaveManager::SaveGame().ok);
}
}  // namespace

TEST_F(StartUpTest, FirstStartOnAnEmptyDataFolderWritesEveryFirstRunValueAndSaves) {
    Launch();
    using I = Informations;
    EXPECT_EQ(engine::Time::targetFrameRate, 60);
    EXPECT_TRUE(I::GameRanOnThisDeviceBefore);
    ASSERT_TRUE(I::BallSkinOwnedList);
    ASSERT_EQ(I::BallSkinOwnedList->size(), 22u);
    // Only the first of the 22 skins is owned at the start, and it is also the one selected below.
    for (size_t i = 0; i < 22; ++i) EXPECT_EQ((*I::BallSkinOwnedList)[i], i == 0) << i;
    EXPECT_EQ(I::CurrentBallSkin, 0);
    EXPECT_TRUE(std::regex_match(
        I::UserID, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << I::UserID;
    EXPECT_EQ(I::HighScore, 0);
    EXPECT_EQ(I::TotalGold, 0);
    EXPECT_EQ(I::LatestLevel, 1);
    EXPECT_TRUE(I::SoundOn);
    EXPECT_TRUE(I::GetGoldReady);
    EXPECT_TRUE(I::RewardedAdReady);
    EXPECT_FALSE(I::PlayedALevel);
    // A default DateTime stands for "not yet collected", which fits both rewards being ready
    // above.
    EXPECT_EQ(I::GetGold_LastCollectedTime, engine::DateTime{});
    EXPECT_EQ(I::RewardedAd_LastCollectedTime, engine::DateTime{});
    // The two tables and their values.
    ASSERT_TRUE(I::DailyLoginList);
    ASSERT_EQ(I::DailyLoginList->size(), 30u);
    // Days count from 1 and the list from 0, so the last entry, 29, is day 30.
    EXPECT_EQ((*I::DailyLoginList)[29]->text, "Day 30");
    EXPECT_EQ((*I::DailyLoginList)[29]->rewardAmount, 390);
    EXPECT_EQ(I::DailyLoginCurrentDay, 0);
    EXPECT_FALSE(I::DailyLoginDayIncreased);
    EXPECT_EQ(I::DailyLoginLastIncreasedDate, engine::DateTime{});
    ASSERT_TRUE(I::QuestList);
    ASSERT_EQ(I::QuestList->size(), 23u);
    EXPECT_EQ((*I::QuestList)[3]->goalAmount, 25);
    EXPECT_EQ((*I::QuestList)[3]->rewardAmount, 175);
    EXPECT_FALSE(I::QuestDailyCompleted);
    EXPECT_FALSE(I::QuestDailyCollected);
    EXPECT_EQ(I::QuestDailyCurrentAmount, 0);
    EXPECT_EQ(I::QuestLastQuestGivenDate, engine::DateTime{});
    // Level data, colours and the not-saved lists.
    ASSERT_TRUE(I::LevelBallCount);
    EXPECT_EQ(*I::LevelBallCount, (BallCounts{3, 14, 15, 20, 30, 105, 120, 200}));
    ASSERT_TRUE(I::SingleLevelToSave);
    EXPECT_TRUE(I::SingleLevelToSave->empty());
    EXPECT_EQ(I::CorrectColor, engine::Color::FromBytes(235, 165, 0));
    EXPECT_EQ(I::CorrectColorLighter, engine::Color::FromBytes(255, 185, 0));
    EXPECT_FALSE(I::InterstitialAdReady);

    // The file exists and says the game has run here.
    ASSERT_TRUE(engine::FileExists(SaveFile()));
    // Copied before the reset wipes it. The ID differs from install to install, so the file can
    // only be compared with this copy.
    std::string userId = I::UserID;
    I::ResetToProcessStart();
    ASSERT_EQ(SaveManager::LoadGame().status, LoadGameResult::Status::Loaded);
    EXPECT_TRUE(I::GameRanOnThisDeviceBefore);
    EXPECT_EQ(I::UserID, userId);
    EXPECT_EQ(I::QuestList->size(), 23u);
}

TEST_F(StartUpTest, SecondStartLoadsTheSaveAndWritesNoFirstRunValue) {
    Launch();
    const std::string userId = Informations::UserID;
    // Play changes things and saves them.
    Informations::TotalGold = 480;
    Informations::LatestLevel = 6;
    Informations::SoundOn = false;
    Informations::DailyLoginCurrentDay = 3;
    (*Informations::QuestList)[0]->collected = true;
    (*Informations::BallSkinOwnedList)[7] = true;
    // Without this save the changes above would be lost, since the next Launch resets memory.
    ASSERT_TRUE(SaveManager::SaveGame().ok);

    Launch();
    using I = Informations;
    // A first run would have made a new ID, so the same one shows that the save was used.
    EXPECT_EQ(I::UserID, userId);
    EXPECT_EQ(I::TotalGold, 480);
    EXPECT_EQ(I::LatestLevel, 6);
    EXPECT_FALSE(I::SoundOn);
    EXPECT_EQ(I::DailyLoginCurrentDay, 3);
    EXPECT_TRUE((*I::QuestList)[0]->collected);
    EXPECT_TRUE((*I::BallSkinOwnedList)[7]);
    EXPECT_EQ(I::BallSkinOwnedList->size(), 22u);
    EXPECT_EQ(*I::LevelBallCount, (BallCounts{3, 14, 15, 20, 30, 105, 120, 200}));
}

TEST_F(StartUpTest, OlderAndOddSkinArraysAreWidenedKeepingEveryEntry) {
    struct Case {
        size_t saved, expected;
    };
    // 16: the older layout. 17 to 21: left open; widened to 22 keeping every entry rather
    // than failing. 22 and above: left as they are.
    for (Case c : {Case{0, 22}, Case{1, 22}, Case{16, 22}, Case{17, 22}, Case{19, 22}, Case{21, 22},
                   Case{22, 22}, Case{25, 25}}) {
        SCOPED_TRACE(c.saved);
        WriteSaveWithSkins(c.saved);
        Launch();
        ASSERT_TRUE(Informations::BallSkinOwnedList);
        const SkinOwnership& skins = *Informations::BallSkinOwnedList;
        ASSERT_EQ(skins.size(), c.expected);
        // With 17 saved, skins 0, 3, 6, 9, 12 and 15 stay owned and the added 17 to 21 are not.
        // With 0 saved even skin 0 stays unowned: widening only adds unowned entries and does not
        // grant the first-run skin.
        for (size_t i = 0; i < skins.size(); ++i)
            EXPECT_EQ(skins[i], i < c.saved && i % 3 == 0) << "skin " << i;
        EXPECT_EQ(Informations::UserID, "kept-user");  // not a first run
        EXPECT_EQ(Informations::TotalGold, 321);
    }
}

TEST_F(StartUpTest, TheOlderSixteenSkinSaveFileWidens) {
    std::ifstream in(std::string(NV_TEST_FIXTURES) + "/save/old-16-skins.obi", std::ios::binary);
    // Copied in binary mode so that no byte is altered, and before Launch, which reads it.
    std::ofstream(SaveFile(), std::ios::binary) << in.rdbuf();
    Launch();
    const SkinOwnership& skins = *Informations::BallSkinOwnedList;
    ASSERT_EQ(skins.size(), 22u);
    // Entry 15 is the last of the old sixteen, so a widening that dropped or shifted the end would
    // show here.
    for (size_t i = 0; i < 22; ++i) EXPECT_EQ(skins[i], i == 0 || i == 15) << i;
    // The widened array reaches the file with the next save.
    ASSERT_TRUE(SaveManager::SaveGame().ok);
    // The reset makes sure that the 22 entries counted below are read from the file and not left
    // over in memory.
    Informations::ResetToProcessStart();
    SaveManager::LoadGame();
    EXPECT_EQ(Informations::BallSkinOwnedList->size(), 22u);
}

TEST_F(StartUpTest, ADamagedSaveIsKeptAsideAndStartUpGoesOnWithFirstRunValues) {
    std::ofstream(SaveFile(), std::ios::binary) << "not a save file at all";
    engine::LogCapture log;
    Launch();
    EXPECT_TRUE(log.Contains("kept as", engine::LogLevel::Error));
    // The rest of start-up ran: ball counts, colours, first-run values and a fresh file.
    EXPECT_EQ(Informations::LevelBallCount->size(), 8u);
    EXPECT_EQ(Informations::CorrectColor, engine::Color::FromBytes(235, 165, 0));
    EXPECT_EQ(Informations::LatestLevel, 1);
    EXPECT_EQ(Informations::QuestList->size(), 23u);
    Informations::ResetToProcessStart();
    ASSERT_EQ(SaveManager::LoadGame().status, LoadGameResult::Status::Loaded);
    EXPECT_TRUE(Informations::GameRanOnThisDeviceBefore);
    // The damaged file is kept under a name that begins with this text. A match at position 0 adds
    // 1 to the count, and exactly one such file must exist.
    int aside = 0;
    for (auto& entry : std::filesystem::directory_iterator(data.path()))
        aside += entry.path().filename().string().find("GameData.obi.damaged") == 0;
    EXPECT_EQ(aside, 1);
}

TEST_F(StartUpTest, AdvertsAreAskedForBeforeTheFirstFrameAndTheVideoTwoSecondsLater) {
    Launch();
    // Start-up's Start ran in the first frame, before any Update.
    ASSERT_EQ(service->interstitialLoads.size(), 1u);
    EXPECT_TRUE(service->rewardedLoads.empty());
    // The video's wait counts game time: a frozen game does not get there.
    engine::Time::timeScale = 0;
    // 600 frames would be ten seconds at 60 a second, far beyond the two-second wait, yet none of
    // it counts while the time scale is 0.
    eng->RunFrames(600);
    EXPECT_TRUE(service->rewardedLoads.empty());
    engine::Time::timeScale = 1;
    const double started = engine::Time::time;
    eng->RunUntil([&] { return !service->rewardedLoads.empty(); }, 600);
    ASSERT_EQ(service->rewardedLoads.size(), 1u);
    // The clock was read after Launch had already run one frame, so that frame's 1/60 is added
    // back. The tolerance is one and a half frames, because the request can only be made on a
    // frame.
    EXPECT_NEAR(engine::Time::time - started + 1.0 / 60, 2.0, 1.5 / 60);
    // Ten more seconds show that the requests are made once and not repeated.
    RunGameSeconds(10);
    EXPECT_EQ(service->rewardedLoads.size(), 1u);
    EXPECT_EQ(service->interstitialLoads.size(), 1u);
    EXPECT_EQ(service->initialised, 1);
}

TEST_F(StartUpTest, ReturningToTheFirstSceneKeepsOneStartUpObjectAndAsksForNothing) {
    Launch();
    DontDestroyScript* first = DontDestroyScript::ThisScript;
    game::AdManager* gateway = game::AdManager::instance;
    ASSERT_TRUE(first && gateway);
    // Three seconds let the video's two-second wait finish, so its one request is already made
    // before the scene changes.
    RunGameSeconds(3);
    engine::SceneManager::LoadScene("StartUpNextScene");
    eng->RunFrame();
    EXPECT_EQ(CountStartUpObjects(), 1);
    Informations::TotalGold = 999;  // in memory only: a reload would lose it

    engine::SceneManager::LoadScene(kFirstScene);
    eng->RunFrame();  // the copy is made, removes itself
    eng->RunFrame();
    EXPECT_EQ(CountStartUpObjects(), 1);
    EXPECT_EQ(DontDestroyScript::ThisScript, first);
    EXPECT_EQ(game::AdManager::instance, gateway);
    EXPECT_EQ(Informations::TotalGold, 999);
    // Long enough for a second wait to run out, had the copy started one. The counts below would
    // then be 2.
    RunGameSeconds(3);
    EXPECT_EQ(service->interstitialLoads.size(), 1u);
    EXPECT_EQ(service->rewardedLoads.size(), 1u);
    EXPECT_EQ(service->consentRequests.size(), 1u);
    EXPECT_EQ(servicesMade, 1);
}

// The menu, unless the command line asked for a level; a self-playing run without one plays
// the highest unlocked level.
TEST_F(StartUpTest, TheFirstSceneOpensTheMenuOrTheLevelAskedFor) {
    // asked is the level from the command line, with 0 for none; latest is the highest unlocked
    // level in the save. An expected level of 0 means the menu.
    struct Case {
        const char* name;
        int asked, latest;
        bool autoplay;
        const char* scene;
        int level;
    };
    const Case cases[] = {
        {"the menu", 0, 3, false, "MenuScene", 0},
        {"a level asked for", 5, 3, false, "PlayScene", 5},
        {"autoplay: highest unlocked level", 0, 3, true, "PlayScene", 3},
        {"autoplay beyond the last level: the last one", 0, 12, true, "PlayScene", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSaveWithSkins(22);
        // Set after the helper, which writes 4 itself, and saved again, because Launch reads the
        // value from the file.
        Informations::LatestLevel = c.latest;
        ASSERT_TRUE(SaveManager::SaveGame().ok);
        game::Options().level = c.asked;
        game::Options().autoplay = c.autoplay;
        Launch();
        // Launch has run the first scene's opening frame; this one lets the scene it asked for
        // take over.
        eng->RunFrame();
        // Put back before the checks, because a failing ASSERT leaves the test at once and would
        // pass the options on to the next one.
        game::Options().level = 0;
        game::Options().autoplay = false;
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), c.scene);
        EXPECT_EQ(CountStartUpObjects(), 1);
        EXPECT_EQ(service->interstitialLoads.size(), 1u);
        if (c.level == 0) {
            EXPECT_NE(GameObject::Find(kMenuObject), nullptr);
            continue;
        }
        EXPECT_NE(GameObject::Find(kNextObject), nullptr);
        // In the last case level 12 is unlocked but only 8 are listed, so 8 is played.
        EXPECT_EQ(Informations::CurrentLevelInt, c.level);
        ASSERT_TRUE(Informations::LoadedLevel);
        EXPECT_EQ(Informations::LoadedLevel->size(), 3u);
    }
}

TEST_F(StartUpTest, ALevelThatCannotBePlayedStopsTheStartWithAClearError) {
    game::Options().level = 9;  // the ball-count file lists 8
    engine::LogCapture log;
    Launch();
    game::Options().level = 0;
    EXPECT_TRUE(
        log.Contains("The game cannot start: there is no level 9", engine::LogLevel::Error));
    // The refusal is an orderly end: start-up asks the application to quit and leaves exit code 1
    // for the caller to see.
    EXPECT_TRUE(engine::Application::QuitRequested());
    EXPECT_EQ(game::Options().exitCode, 1);
    // The exit code is global too and would otherwise stay at 1 for later tests.
    game::Options().exitCode = 0;
}
