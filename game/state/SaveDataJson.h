#pragma once
#include <string>
#include <string_view>

#include "game/state/Outcome.h"
#include "game/state/SaveData.h"

// The save record as JSON, in the layout of the reference files: keys sorted, two-space
// indentation, flat arrays and dates on one line, a date as {"iso", "kind", "ticks"}, a list
// as its entries.
class SaveDataJson {
  public:
    static std::string Write(const SaveData& data);
    // Every member must be present, once, with a value of its type; unknown keys are refused.
    static Expected<SaveData> Read(std::string_view json);
};
