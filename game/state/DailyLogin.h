#pragma once
#include <cstdint>
#include <string>

// One entry of the daily login calendar. Held by reference: the store's list, the save
// record and the calendar's entry views share the very same objects.
class DailyLogin {
  public:
    bool completed = false;     // the day counter has reached this entry
    bool collected = false;     // the reward has been taken
    std::string text;           // "Day {n}"
    int32_t rewardAmount = 0;   // gold paid
    int32_t currentAmount = 0;  // the day counter at the last refresh
    int32_t goalAmount = 0;     // the day number that reaches this entry

    DailyLogin() = default;
    DailyLogin(bool completed, bool collected, std::string text, int32_t rewardAmount,
               int32_t currentAmount, int32_t goalAmount);

    bool operator==(const DailyLogin&) const = default;
};
