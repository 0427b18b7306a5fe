/*
 * Puts the store's static properties back to empty, null, zero or false, without saving. The
 * shared lists are released, not cleared, so other holders keep their entries.
 */
#include "game/state/Informations.h"

void Informations::ResetToProcessStart() {
    LevelBallCount.reset();
    CurrentLevelInt = 0;
    LoadedLevel.reset();
    CurrentLevelQueue.reset();
    SingleLevelToSave.reset();
    // While this is false, CheckForFirstTimeRunning writes the first-run values, LatestLevel 1
    // among them, over the ones set here.
    GameRanOnThisDeviceBefore = false;
    PlayedALevel = false;
    UserID.clear();
    HighScore = 0;
    LatestLevel = 0;
    TotalGold = 0;
    BallSkinOwnedList.reset();
    CurrentBallSkin = 0;
    SoundOn = false;
    GetGold_LastCollectedTime = {};
    GetGoldReady = false;
    RewardedAd_LastCollectedTime = {};
    RewardedAdReady = false;
    DailyLoginList.reset();
    DailyLoginLastIncreasedDate = {};
    DailyLoginDayIncreased = false;
    DailyLoginCurrentDay = 0;
    QuestList.reset();
    QuestDailyCompleted = false;
    QuestDailyCollected = false;
    QuestLastQuestGivenDate = {};
    QuestDailyCurrentAmount = 0;
    CurrentlyInMenuScene = false;
    InterstitialAdReady = false;
    CorrectColor = {0, 0, 0, 0};
    CorrectColorLighter = {0, 0, 0, 0};
}
