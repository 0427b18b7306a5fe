#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "tools/levelcheck/LevelSession.h"

// How one player did on one level.
struct PlayResult {
    bool won = false;
    std::string reason;  // why the level was not won
    int rounds = 0;
    int closest = 13;  // fewest free rows below the lowest block at any round start
    std::vector<engine::Vec2> aims;
    double gameSeconds = 0;
};

// A player that looks before it aims: at every round it plays each of a spread of aims in a
// copy of the round (a forked copy of the whole game), scores the board each leaves, and
// plays the best. The same build, level and seed give the same game.
class SearchPlayer {
  public:
    struct Settings {
        int candidates = 12;  // aims tried a round
        uint64_t seed = 1;    // shifts the spread of aims
        int maxRounds = 200;
    };

    static PlayResult Play(LevelSession& session, const Settings& settings);

    // Higher is better. A win beats everything, a loss is worst; otherwise fewer hit points
    // and blocks left, and free rows near the bottom kept, count.
    static double Score(LevelSession::State state, const BoardFigures& after, int rounds);
};

// The game's own simple autoplay on the same level, as a second, weaker player.
PlayResult PlaySimple(LevelSession& session);
