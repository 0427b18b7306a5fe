#pragma once

namespace game {

// Registers the scene "MenuScene" (the level list, the ball-skin shop, the daily login and
// quest rewards around the gold display) with the templates it uses, and how the
// advertising gateway reaches its controller.
void RegisterMenuScene();

}  // namespace game
