#pragma once
#include "engine/core/Component.h"

namespace game {

class PlaySceneManager;

// The floor below the board: a ball that touches it has finished its flight.
class BottomBorder : public engine::Component {
  public:
    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  private:
    PlaySceneManager* playSceneManager = nullptr;
};

}  // namespace game
