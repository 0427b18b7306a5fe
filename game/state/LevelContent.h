#pragma once
#include <string>

#include "game/state/StateTypes.h"

// What a level must hold to be played: only the known kind codes (0 empty, 1 block, 2 to 4
// lasers, 5 to 7 explosives), and at least one block or explosive with hit points, since a
// level with nothing to destroy would be won before it is played. Cells whose hit points
// are 0 or fewer are allowed and stay empty.
class LevelContent {
  public:
    static constexpr int32_t kLastKind = 7;

    // "" when the rows can be played; otherwise the first fault, with its row and column
    // (both counted from 1, the first row being the level's first).
    static std::string Check(const LevelQueue& rows);
};
