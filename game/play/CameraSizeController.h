#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Camera;
}

namespace game {

// Fits the play scene's camera to the screen's shape: the narrower the portrait screen, the
// more world height it shows, so the board's full width stays in view.
class CameraSizeController : public engine::Component {
  public:
    engine::Camera* MainCam = nullptr;

    void Awake() override;
    void Start() override;

  private:
    void SetCamSize();

    std::vector<float> aspectsWidth;
    float aspectHeight = 2000;
    std::vector<float> camSizes;
};

}  // namespace game
