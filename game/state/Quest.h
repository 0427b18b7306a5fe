#pragma once
#include <cstdint>
#include <string>

// One quest: the level-count quests of the store's list, and the daily quest's view copy.
class Quest {
  public:
    int32_t index = 0;          // position in the quest list; 0 for the daily quest
    bool completed = false;     // the goal has been reached
    bool collected = false;     // the reward has been taken
    std::string text;           // the goal's label, e.g. "25\nLevels"
    int32_t questType = 0;      // always 1; nothing reads it
    int32_t rewardAmount = 0;   // gold paid
    int32_t currentAmount = 0;  // progress at the last refresh
    int32_t goalAmount = 0;     // progress needed

    Quest() = default;
    Quest(int32_t index, bool completed, bool collected, std::string text, int32_t questType,
          int32_t rewardAmount, int32_t currentAmount, int32_t goalAmount);
    // The copying constructor: all eight fields.
    Quest(const Quest& other) = default;
    Quest& operator=(const Quest& other) = default;

    bool operator==(const Quest&) const = default;
};
