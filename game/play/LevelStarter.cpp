#include "game/play/LevelStarter.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "game/play/StartOptions.h"
#include "game/state/FirstRunTables.h"
#include "game/state/Informations.h"
#include "game/state/SaveManager.h"

namespace game {

std::string LevelStarter::LoadState() {
    Informations::LevelBallCount = std::make_shared<BallCounts>();
    Informations::SingleLevelToSave = std::make_shared<LevelQueue>();
    Informations::BallSkinOwnedList = std::make_shared<SkinOwnership>(22, false);
    // A damaged save is set aside by the load itself and the game goes on from first-run
    // values; only the level data is needed to play.
    LoadGameResult save = SaveManager::LoadGame();
    if (!save.ok()) engine::Log::Error(save.error);
    Outcome counts = SaveManager::LoadGameXML_Levels_BallCount();
    // An older save knows 16 skins.
    if (!Informations::BallSkinOwnedList)
        Informations::BallSkinOwnedList = std::make_shared<SkinOwnership>();
    if (Informations::BallSkinOwnedList->size() < 22)
        Informations::BallSkinOwnedList->resize(22, false);
    Informations::CorrectColor = engine::Color::FromBytes(235, 165, 0);
    Informations::CorrectColorLighter = engine::Color::FromBytes(255, 185, 0);
    if (!Informations::GameRanOnThisDeviceBefore) {
        Informations::GameRanOnThisDeviceBefore = true;
        auto skins = std::make_shared<SkinOwnership>(22, false);
        (*skins)[0] = true;
        Informations::BallSkinOwnedList = skins;
        Informations::CurrentBallSkin = 0;
        Informations::UserID = engine::NewUuid();
        Informations::HighScore = 0;
        Informations::TotalGold = 0;
        Informations::LatestLevel = 1;
        Informations::SoundOn = true;
        Informations::GetGoldReady = true;
        Informations::RewardedAdReady = true;
        Informations::PlayedALevel = false;
        FirstRunTables::SetVariablesFirstTime_DailyLogin();
        FirstRunTables::SetVariablesFirstTime_Quest();
        SaveManager::SaveGame_FirstTime();
    }
    if (!counts) return counts.error;
    if (Informations::LevelBallCount->empty()) return "the ball-count file lists no levels";
    return {};
}

std::string LevelStarter::PrepareLevel(int level) {
    int levels = static_cast<int>(Informations::LevelBallCount->size());
    if (level < 1 || level > levels)
        return "there is no level " + std::to_string(level) + " (levels 1 to " +
               std::to_string(levels) + ")";
    int balls = (*Informations::LevelBallCount)[level - 1];
    if (balls < 1)
        return "level " + std::to_string(level) + " has a ball count of " + std::to_string(balls);
    Outcome loaded = SaveManager::LoadLevelXML(level);
    if (!loaded) return loaded.error;
    Informations::CurrentLevelInt = level;
    return {};
}

void LevelStarter::Start() {
    // The store is filled once per process; coming back here (leaving a level while there is
    // no menu yet) only opens the highest unlocked level again.
    static bool loaded = false;
    std::string error = loaded ? std::string() : LoadState();
    loaded = error.empty();
    if (error.empty()) {
        int level = Options().level;
        Options().level = 0;
        if (level == 0) {
            int levels = static_cast<int>(Informations::LevelBallCount->size());
            level = Informations::LatestLevel < 1 ? 1 : Informations::LatestLevel;
            if (level > levels) level = levels;
        }
        error = PrepareLevel(level);
    }
    if (!error.empty()) {
        engine::Log::Error("The game cannot start: " + error);
        Options().exitCode = 1;
        engine::Application::Quit();
        return;
    }
    engine::SceneManager::LoadScene("PlayScene");
}

}  // namespace game
