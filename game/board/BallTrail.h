#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Rigidbody2D;
}  // namespace engine

namespace game {

// A short fading trail behind a flying ball: its dots stand where the ball was in the last
// few frames. A ball at rest, or one put somewhere else at once (landed, recalled, pooled),
// shows none, so a trail never streaks across the board.
class BallTrail : public engine::Component {
  public:
    static constexpr int Length = 5;
    std::array<engine::GameObject*, Length> dots{};  // nearest first; set by the template

    void Awake() override;
    void LateUpdate() override;
    int ShownDots() const { return shown_; }

  private:
    void Clear();

    engine::Rigidbody2D* body_ = nullptr;
    std::array<engine::Vec2, Length + 1> history_{};  // [0] this frame
    int count_ = 0;
    int64_t lastFrame_ = -2;
    int shown_ = -1;
};

}  // namespace game
