/*
 * Fills one calendar entry from its arguments; the text is taken by value and moved into the
 * member.
 */
#include "game/state/DailyLogin.h"

DailyLogin::DailyLogin(bool completed_, bool collected_, std::string text_, int32_t rewardAmount_,
                       int32_t currentAmount_, int32_t goalAmount_)
    : completed(completed_),
      collected(collected_),
      text(std::move(text_)),
      rewardAmount(rewardAmount_),
      currentAmount(currentAmount_),
      goalAmount(goalAmount_) {}
