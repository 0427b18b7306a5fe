/*
 * Raises the ready flags of the gift and the video once enough clock time has passed, and pays the
 * gift. TakeGift only reads its flag, so CheckGiftReady has to raise it first.
 */
#include "game/startup/RewardTimers.h"

#include "engine/core/Platform.h"
#include "game/startup/TimeManager.h"
#include "game/state/Counters.h"
#include "game/state/Informations.h"

bool RewardTimers::MinutesApart(engine::DateTime last, engine::DateTime now, int minutes) {
    // The minutes component wraps at 60, so days and hours are tested too: after 1 h 1 min it is
    // 1, below 2, yet the hour decides.
    return TimeManager::GetSubDays(last, now) > 0 || TimeManager::GetSubHours(last, now) > 0 ||
           TimeManager::GetSubMinutes(last, now) >= minutes;
}

bool RewardTimers::CheckGiftReady() {
    if (!Informations::GetGoldReady &&
        MinutesApart(Informations::GetGold_LastCollectedTime, engine::Clock::Now(), GiftMinutes))
        Informations::GetGoldReady = true;
    return Informations::GetGoldReady;
}

bool RewardTimers::CheckVideoReady() {
    if (!Informations::RewardedAdReady && MinutesApart(Informations::RewardedAd_LastCollectedTime,
                                                       engine::Clock::Now(), VideoMinutes))
        Informations::RewardedAdReady = true;
    return Informations::RewardedAdReady;
}

bool RewardTimers::TakeGift() {
    if (!Informations::GetGoldReady) return false;
    Informations::TotalGold = AddSaturated(Informations::TotalGold, GiftGold);
    Informations::GetGoldReady = false;
    Informations::GetGold_LastCollectedTime = engine::Clock::Now();
    return true;
}
