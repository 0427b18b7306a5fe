#pragma once
#include "engine/core/DateTime.h"

// When the timed gold rewards come back: the one rule both scenes' gold displays use, so the
// menu and the play scene can never disagree.
class RewardTimers {
  public:
    static constexpr int GiftMinutes = 2;   // the free-gold gift
    static constexpr int VideoMinutes = 5;  // the rewarded video

    // At least `minutes` (below 60) lie between the two times, in either direction of the
    // clock: read from the clock differences' components (days, hours, minutes).
    static bool MinutesApart(engine::DateTime last, engine::DateTime now, int minutes);
    static bool GiftReady(engine::DateTime lastCollected, engine::DateTime now) {
        return MinutesApart(lastCollected, now, GiftMinutes);
    }
    static bool VideoReady(engine::DateTime lastCollected, engine::DateTime now) {
        return MinutesApart(lastCollected, now, VideoMinutes);
    }
};
