#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/state/Outcome.h"

namespace game {

// The aims that win a level: one pointer position a round, in pixels of a screen of the
// recorded size (the release point of a touch aim).
struct Solution {
    int level = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<engine::Vec2> aims;
};

class SolutionFile {
  public:
    static std::string Write(const Solution& solution);
    // Fails with the line and what is wrong with it.
    static Expected<Solution> Parse(const std::string& text);
    static Expected<Solution> Read(const std::string& path);
};

}  // namespace game
