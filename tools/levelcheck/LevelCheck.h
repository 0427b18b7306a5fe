#pragma once
#include <string>

#include "tools/levelcheck/SearchPlayer.h"

// The checker's verdict on one level: the search player's game (tried again with other seeds
// and more aims while it loses) and the simple autoplay's.
struct LevelVerdict {
    int level = 0;
    int ballCount = 0;  // as the ball-count file holds it
    int rows = 0;
    int tries = 0;  // search games played until the win (or all of them)
    PlayResult search;
    PlayResult simple;
    double wallSeconds = 0;
    std::string error;  // the level could not be played at all
};

struct CheckSettings {
    std::string levelsDir;
    int candidates = 12;
    int tries = 3;
    uint64_t seed = 1;
};

// Plays the level with both players, each game in a fresh copy of this process.
LevelVerdict CheckLevel(const CheckSettings& settings, int level);

// One line of text each for a verdict, and back (for handing verdicts between processes).
std::string EncodeVerdict(const LevelVerdict& v);
bool DecodeVerdict(const std::string& text, LevelVerdict& v);
