#pragma once
#include "engine/core/Math.h"

namespace game {

class PlaySceneManager;

// The world rectangle the playfield's border frames: the inner faces of the side walls, the
// floor and the top wall.
struct PlayfieldFrame {
    engine::Vec2 min;
    engine::Vec2 max;
};

// Builds the play screen around the playfield — the background, the neon border, the top
// and bottom bars, the panels and their animations — and sets every interface link of the
// controller: buttons call its operations, the slider aims, the labels show its numbers.
// Call it while the play scene is being built, after the gameplay objects exist.
void BuildPlayScreen(PlaySceneManager& controller, const PlayfieldFrame& playfield);

}  // namespace game
