/*
 * Takes a snapshot of the store's saved properties, one by one, and leaves the store unchanged.
 * Level data, scene and advert flags and theme colours are left out; a newly saved property needs
 * its own line here.
 */
#include "game/state/SaveData.h"

#include "game/state/Informations.h"

SaveData SaveData::FromStore() {
    using I = Informations;
    SaveData d;
    d.GameRanOnThisDeviceBefore = I::GameRanOnThisDeviceBefore;
    d.PlayedALevel = I::PlayedALevel;
    d.UserID = I::UserID;
    d.HighScore = I::HighScore;
    d.TotalGold = I::TotalGold;
    d.LatestLevel = I::LatestLevel;
    d.SoundOn = I::SoundOn;
    d.BallSkinOwnedList = I::BallSkinOwnedList;
    d.CurrentBallSkin = I::CurrentBallSkin;
    // The two gift times are passed on as bare tick counts, so a time never set gives 0; the daily
    // login and quest dates below are assigned as dates.
    d.GetGold_LastCollectedTime_long = I::GetGold_LastCollectedTime.ticks;
    d.GetGoldReady = I::GetGoldReady;
    d.RewardedAd_LastCollectedTime_long = I::RewardedAd_LastCollectedTime.ticks;
    d.RewardedAdReady = I::RewardedAdReady;
    d.DailyLoginList = I::DailyLoginList;
    d.DailyLoginLastIncreasedDate = I::DailyLoginLastIncreasedDate;
    d.DailyLoginDayIncreased = I::DailyLoginDayIncreased;
    d.DailyLoginCurrentDay = I::DailyLoginCurrentDay;
    d.QuestList = I::QuestList;
    d.QuestDailyCompleted = I::QuestDailyCompleted;
    d.QuestDailyCollected = I::QuestDailyCollected;
    d.QuestLastQuestGivenDate = I::QuestLastQuestGivenDate;
    d.QuestDailyCurrentAmount = I::QuestDailyCurrentAmount;
    return d;
}
