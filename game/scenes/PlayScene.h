#pragma once

namespace game {

// Registers the scene "PlayScene" (one level: board, balls, walls, floor, launch point and
// the play screen) and the templates it uses.
void RegisterPlayScene();

}  // namespace game
