/*
 * Checks the level number and its ball count before loading, so a level refused by either check
 * never reaches the store.
 */
#include "game/play/LevelStarter.h"

#include "game/state/Informations.h"
#include "game/state/SaveManager.h"

namespace game {

std::string LevelStarter::PrepareLevel(int level) {
    int levels = static_cast<int>(Informations::LevelBallCount->size());
    if (level < 1 || level > levels)
        return "there is no level " + std::to_string(level) + " (levels 1 to " +
               std::to_string(levels) + ")";
    // Levels count from 1, the list from 0.
    int balls = (*Informations::LevelBallCount)[level - 1];
    if (balls < 1)
        return "level " + std::to_string(level) + " cannot be played: its ball count is " +
               std::to_string(balls) + ", and a level needs at least one ball";
    Outcome loaded = SaveManager::LoadLevelXML(level);
    if (!loaded) return loaded.error;
    // Reached only after a successful load: on an error this function leaves the current level
    // number alone.
    Informations::CurrentLevelInt = level;
    return {};
}

}  // namespace game
