#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/DateTime.h"
#include "game/state/StateTypes.h"

// The save file's record: the saved half of the store, members in file order. Building one
// from the store copies the plain values and shares the text, the array and the lists.
struct SaveData {
    bool GameRanOnThisDeviceBefore = false;
    bool PlayedALevel = false;
    std::string UserID;
    int32_t HighScore = 0;
    int32_t TotalGold = 0;
    int32_t LatestLevel = 0;
    bool SoundOn = false;
    std::shared_ptr<SkinOwnership> BallSkinOwnedList;
    int32_t CurrentBallSkin = 0;
    int64_t GetGold_LastCollectedTime_long = 0;  // tick count; the kind is not kept
    bool GetGoldReady = false;
    int64_t RewardedAd_LastCollectedTime_long = 0;
    bool RewardedAdReady = false;
    std::shared_ptr<LegacyLevelList> LevelList;  // legacy: written null, ignored when loading
    std::shared_ptr<BallCounts> LevelBallCount;  // legacy: written null, ignored when loading
    std::shared_ptr<DailyLogins> DailyLoginList;
    engine::DateTime DailyLoginLastIncreasedDate;
    bool DailyLoginDayIncreased = false;
    int32_t DailyLoginCurrentDay = 0;
    std::shared_ptr<Quests> QuestList;
    bool QuestDailyCompleted = false;
    bool QuestDailyCollected = false;
    engine::DateTime QuestLastQuestGivenDate;
    int32_t QuestDailyCurrentAmount = 0;

    // The record of the store's saved properties (the two legacy members left null).
    static SaveData FromStore();
};
