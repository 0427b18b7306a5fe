#pragma once

namespace game {

class MenuSceneManager;

// Builds the menu's screen — the background, the top bar and header, the three screens with
// their switch bar, the pop-ups and the state machine — and sets every interface link of the
// controller and of its daily login and quest managers (their panels' content). Call it
// while the menu scene is being built, after the controller's object exists.
void BuildMenuScreen(MenuSceneManager& controller);

}  // namespace game
