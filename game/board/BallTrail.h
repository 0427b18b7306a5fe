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

// A short fading streak behind a flying ball, from where the ball is back to where it was a
// few frames ago: one stretched glow, so two hundred balls stay cheap to draw. A ball at rest,
// or one put somewhere else at once (landed, recalled, pooled), shows none, so a streak never
// runs across the board.
class BallTrail : public engine::Component {
  public:
    static constexpr int Frames = 4;       // how far back the streak reaches
    engine::GameObject* streak = nullptr;  // a round glow one unit wide; set by the template
    float width = 0.5f;                    // world units across the streak

    void Awake() override;
    void LateUpdate() override;
    bool Shown() const { return shown_; }
    float Length() const { return length_; }

  private:
    void Clear();

    engine::Rigidbody2D* body_ = nullptr;
    std::array<engine::Vec2, Frames + 1> history_{};  // [0] this frame
    int count_ = 0;
    int64_t lastFrame_ = -2;
    bool shown_ = false;
    float length_ = 0;
};

}  // namespace game
