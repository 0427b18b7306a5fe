#pragma once
#include <string>

namespace game {

// Registers every scene and template of the game with the engine; returns the first scene.
std::string RegisterGameContent();

}  // namespace game
