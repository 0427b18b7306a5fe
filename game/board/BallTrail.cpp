#include "game/board/BallTrail.h"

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
    if (shown_ == 0) return;
    for (engine::GameObject* dot : dots)
        if (dot) dot->SetActive(false);
    shown_ = 0;
}

void BallTrail::LateUpdate() {
    const engine::Vec2 p = transform().position().xy();
    const bool flying = body_ && body_->velocity().SqrLength() > 1e-4f;
    // A frame missed means the ball was put away in between.
    const bool continues = engine::Time::frameCount == lastFrame_ + 1;
    lastFrame_ = engine::Time::frameCount;
    if (!flying || !continues || (count_ > 0 && (p - history_[0]).Length() > kJump)) Clear();
    if (!flying) return;
    for (int i = Length; i > 0; --i) history_[i] = history_[i - 1];
    history_[0] = p;
    if (count_ < Length + 1) ++count_;
    const int show = count_ - 1;
    for (int i = 0; i < Length; ++i) {
        engine::GameObject* dot = dots[i];
        if (!dot) continue;
        if (i < show) dot->transform().SetPosition(engine::Vec3(history_[i + 1]));
        if (i < show) {
            if (!dot->activeSelf()) dot->SetActive(true);
        } else if (dot->activeSelf()) {
            dot->SetActive(false);
        }
    }
    shown_ = show;
}

}  // namespace game
