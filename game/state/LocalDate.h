#pragma once
#include "engine/core/DateTime.h"

// Calendar-date tests of the daily rewards. A stored date of tick 0 means "never": it is on
// no date, so the first look at it always finds a new date (a first start on 1 January
// included), and a return a year later on the same month and day is a new date too.
class LocalDate {
  public:
    static bool IsNever(engine::DateTime when) { return when.ticks == 0; }
    // True when `last` is never, or its year, month and day differ from `now`'s.
    static bool IsNewDate(engine::DateTime last, engine::DateTime now) {
        return IsNever(last) || last.Date().ticks != now.Date().ticks;
    }
};
