/*
 * Scans the cells row by row, returns at the first unknown kind, and remembers on the way whether
 * anything can be destroyed; a level without rows therefore fails the final test.
 */
#include "game/state/LevelContent.h"

std::string LevelContent::Check(const LevelQueue& rows) {
    bool somethingToDestroy = false;
    for (size_t r = 0; r < rows.size(); ++r)
        for (int x = 0; x < kLevelColumns; ++x) {
            const int32_t kind = rows[r][x][0], hp = rows[r][x][1];
            if (kind < 0 || kind > kLastKind)
                return "row " + std::to_string(r + 1) + ", column " + std::to_string(x + 1) +
                       ": unknown kind code " + std::to_string(kind) + " (the kinds are 0 to " +
                       std::to_string(kLastKind) + ")";
            // Lasers do not count, even with hit points. The range test above already limits the
            // upper kinds to 7.
            const bool destroyable = kind == 1 || kind >= 5;
            if (destroyable && hp > 0) somethingToDestroy = true;
        }
    if (!somethingToDestroy)
        return "nothing to destroy: no block or explosive with hit points, so it would be won "
               "before it is played";
    return {};
}
