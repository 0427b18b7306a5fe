#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// Shakes the object it sits on (the camera) about its resting place for a moment: the jolt of
// an explosion or a laser sweep. Stronger kicks win over weaker ones still running; the shake
// dies away and leaves the camera exactly where it was.
class CameraShake : public engine::Component {
  public:
    static constexpr float Duration = 0.28f;  // real seconds

    void Kick(float strength);  // world units at the start
    bool Shaking() const { return left_ > 0; }

    void Start() override;
    void LateUpdate() override;

  private:
    engine::Vec3 rest_;
    float strength_ = 0;
    float left_ = 0;
    float phase_ = 0;
};

}  // namespace game
