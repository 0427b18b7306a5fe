#include "game/board/BallTrail.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

namespace {
// Farther than any ball flies in one frame, even at the highest speed: a jump, not a flight.
constexpr float kJump = 4.0f;
}  // namespace

void BallTrail::Awake() {
    body_ = GetComponent<engine::Rigidbody2D>();
    Clear();
}

void BallTrail::Clear() {
    count_ = 0;
    length_ = 0;
    if (!shown_) return;
    if (streak) streak->SetActive(false);
    shown_ = false;
}

void BallTrail::LateUpdate() {
    // The streak only shows; a game played headless (the checker's, a replay's) never draws it.
    if (engine::Engine::Current().drawsNothing()) return Component::LateUpdate();
    const engine::Vec2 p = transform().position().xy();
    const bool flying = body_ && body_->velocity().SqrLength() > 1e-4f;
    // A frame missed means the ball was put away in between.
    const bool continues = engine::Time::frameCount == lastFrame_ + 1;
    lastFrame_ = engine::Time::frameCount;
    if (!flying || !continues || (count_ > 0 && (p - history_[0]).Length() > kJump)) Clear();
    if (!flying || !streak) return;
    for (int i = Frames; i > 0; --i) history_[i] = history_[i - 1];
    history_[0] = p;
    if (count_ < Frames + 1) ++count_;
    if (count_ < 2) return;
    // From the ball back to its oldest remembered place (a bounce cuts the corner).
    const engine::Vec2 tail = history_[count_ - 1];
    const engine::Vec2 along = p - tail;
    length_ = along.Length();
    if (length_ < 1e-3f) return;
    streak->transform().SetPosition(engine::Vec3((p + tail) * 0.5f));
    streak->transform().SetRotation(std::atan2(along.y, along.x) * 57.29578f);
    streak->transform().SetLocalScale({length_ + width, width, 1});
    if (!shown_) {
        streak->SetActive(true);
        shown_ = true;
    }
}

}  // namespace game
