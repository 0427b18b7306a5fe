#pragma once

namespace game {

// Registers the templates of the play scene's pooled objects: "Ball", "Block", "Laser" and
// "TrajectoryPoint".
void RegisterBoardTemplates();

}  // namespace game
