#pragma once
#include "engine/core/DateTime.h"

// The timed gold rewards as the store keeps them: the one rule both scenes' gold displays use,
// so that the menu and the play scene can never disagree about them.
class RewardTimers {
  public:
    static constexpr int GiftMinutes = 2;   // the free-gold gift comes back after that
    static constexpr int VideoMinutes = 5;  // and the rewarded video after that
    static constexpr int GiftGold = 50;

    // At least `minutes` (below 60) lie between the two times, in either direction of the
    // clock: read from the clock differences' components (days, hours, minutes).
    static bool MinutesApart(engine::DateTime last, engine::DateTime now, int minutes);

    // The gift may be taken: its flag, set here (not saved) once its time has come.
    static bool CheckGiftReady();
    // The video offer is shown: its flag, set here (not saved) once its time has come.
    static bool CheckVideoReady();
    // Pays the gift once: false (and nothing paid) when it is not ready.
    static bool TakeGift();
};
