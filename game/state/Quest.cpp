/*
 * Fills a quest from eight given values, without checking that the flags agree with the amounts;
 * the text is moved in.
 */
#include "game/state/Quest.h"

Quest::Quest(int32_t index_, bool completed_, bool collected_, std::string text_,
             int32_t questType_, int32_t rewardAmount_, int32_t currentAmount_, int32_t goalAmount_)
    : index(index_),
      completed(completed_),
      collected(collected_),
      text(std::move(text_)),
      questType(questType_),
      rewardAmount(rewardAmount_),
      currentAmount(currentAmount_),
      goalAmount(goalAmount_) {}
