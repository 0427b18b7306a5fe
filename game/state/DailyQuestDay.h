#pragma once
#include "engine/core/DateTime.h"

// The daily quest counts the wins of one local date. Whoever counts a win, or shows the
// quest, first clears it when the date has changed since it was given, so that wins made
// after midnight count for the new day wherever they are made.
class DailyQuestDay {
  public:
    // Clears the daily quest (reached, taken, count) and dates it `now` when `now` is on
    // another date than QuestLastQuestGivenDate (or that is never); saves then. True if so.
    static bool ResetOnNewDate(engine::DateTime now);
};
