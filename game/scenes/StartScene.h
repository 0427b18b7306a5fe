#pragma once

namespace game {

// Registers the first scene "Start": it reads the saved state and opens the play scene at the
// level the command line asked for (and, for --autoplay, adds the player that plays it).
void RegisterStartScene();

}  // namespace game
