#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Math.h"
#include "game/state/StateTypes.h"

// The game's state while it runs: one shared set of named properties that outlives every
// scene. Plain data: reading gives the stored value or reference, writing replaces it, and
// nothing saves, notifies or validates. Lists, arrays and queues are held by reference and
// shared with whoever reads them. At process start everything is zero, false or null.
class Informations {
  public:
    // Level data in memory (not saved).
    static inline std::shared_ptr<BallCounts> LevelBallCount;     // entry n-1: balls of level n
    static inline int32_t CurrentLevelInt = 0;                    // level being played, from 1
    static inline std::shared_ptr<LevelQueue> LoadedLevel;        // the chosen level as read
    static inline std::shared_ptr<LevelQueue> CurrentLevelQueue;  // the working copy
    static inline std::shared_ptr<LevelQueue> SingleLevelToSave;  // rows to write as a level file

    // Progress (saved).
    static inline bool GameRanOnThisDeviceBefore = false;
    static inline bool PlayedALevel = false;
    static inline std::string UserID;
    static inline int32_t HighScore = 0;
    static inline int32_t LatestLevel = 0;

    // Economy (saved).
    static inline int32_t TotalGold = 0;

    // Ball skins (saved).
    static inline std::shared_ptr<SkinOwnership> BallSkinOwnedList;
    static inline int32_t CurrentBallSkin = 0;

    // Sound (saved).
    static inline bool SoundOn = false;

    // Timed gold gifts (saved).
    static inline engine::DateTime GetGold_LastCollectedTime;
    static inline bool GetGoldReady = false;
    static inline engine::DateTime RewardedAd_LastCollectedTime;
    static inline bool RewardedAdReady = false;

    // Daily login (saved).
    static inline std::shared_ptr<DailyLogins> DailyLoginList;
    static inline engine::DateTime DailyLoginLastIncreasedDate;
    static inline bool DailyLoginDayIncreased = false;
    static inline int32_t DailyLoginCurrentDay = 0;

    // Quests (saved).
    static inline std::shared_ptr<Quests> QuestList;
    static inline bool QuestDailyCompleted = false;
    static inline bool QuestDailyCollected = false;
    static inline engine::DateTime QuestLastQuestGivenDate;
    static inline int32_t QuestDailyCurrentAmount = 0;

    // Scene and advert flags (not saved).
    static inline bool CurrentlyInMenuScene = false;
    static inline bool InterstitialAdReady = false;

    // Theme colours (not saved).
    static inline engine::Color CorrectColor{0, 0, 0, 0};
    static inline engine::Color CorrectColorLighter{0, 0, 0, 0};

    // Puts every property back to its process-start value. The game never calls this; tests
    // and tools that run several starts in one process do.
    static void ResetToProcessStart();
};
