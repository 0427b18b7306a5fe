#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

// On a level button of the menu: reads once, when the button starts, how the controller
// marked it — the lock shown, or the overlay's shade of a cleared level — and shows the
// matching badge: a check on a cleared level, a pulsing ring on the newest one.
class MenuLevelBadge : public engine::Component {
  public:
    engine::Image* overlay = nullptr;          // child 0 of the button
    engine::GameObject* lockMarker = nullptr;  // child 2
    engine::GameObject* check = nullptr;
    engine::GameObject* glow = nullptr;

    void Start() override;
};

}  // namespace game
