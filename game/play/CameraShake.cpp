/*
 * Runs a countdown that Kick refills and LateUpdate drains, offsetting the camera from the
 * position stored in Start by an amount that shrinks to nothing.
 */
#include "game/play/CameraShake.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void CameraShake::Start() {
    rest_ = transform().localPosition();
}

void CameraShake::Kick(float strength) {
    // What is left of the running shake: strength 0.4 with 0.14 s remaining gives 0.2, so a kick
    // of 0.15 is dropped while 0.2 restarts it.
    const float now = left_ > 0 ? strength_ * left_ / Duration : 0;
    if (strength < now) return;
    strength_ = strength;
    left_ = Duration;
}

void CameraShake::LateUpdate() {
    if (left_ <= 0) return;
    left_ -= engine::Time::unscaledDeltaTime;
    if (left_ <= 0) {
        left_ = 0;
        transform().SetLocalPosition(rest_);
        return;
    }
    // Two unrelated quick swings, so the jolt does not read as a line.
    phase_ += engine::Time::unscaledDeltaTime;
    const float amount = strength_ * left_ / Duration;
    const float x = std::sin(phase_ * 71.0f) * amount;
    const float y = std::sin(phase_ * 53.0f + 1.3f) * amount;
    transform().SetLocalPosition(rest_ + engine::Vec3{x, y, 0});
}

}  // namespace game
