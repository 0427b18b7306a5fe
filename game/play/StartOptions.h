#pragma once
#include <memory>

namespace game {

struct Solution;

// What the command line asked the game to do at start.
struct StartOptions {
    int level = 0;                           // 0: the highest unlocked level
    bool autoplay = false;                   // the game plays the level by itself
    std::shared_ptr<const Solution> replay;  // the game plays these aims
    bool debugGrid = false;                  // every board cell shows its coordinates
    int exitCode = 0;  // set when the game ends itself (a failed start, an autoplay result)
};

StartOptions& Options();

}  // namespace game
