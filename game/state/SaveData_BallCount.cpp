/*
 * Wraps the store's ball-count list in a record; null stays null.
 */
#include "game/state/SaveData_BallCount.h"

#include "game/state/Informations.h"

SaveData_BallCount SaveData_BallCount::FromStore() {
    return {Informations::LevelBallCount};
}
