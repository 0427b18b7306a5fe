#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// What a press on a paid control says when the gold does not reach its price: the price
// shakes, a line says "Not enough gold" and, when the video offer is ready, points to it while
// the offer pulses. Runs on real time, so it also plays over a paused or ended level.
class GoldShortNotice : public engine::Component {
  public:
    engine::GameObject* toast = nullptr;  // the line's pill, hidden at rest
    engine::Text* toastText = nullptr;
    engine::GameObject* videoOffer = nullptr;  // shown only while the video is ready

    static constexpr float ShakeTime = 0.45f;
    static constexpr float ToastTime = 1.8f;

    // The price shown on the pressed control.
    void Show(engine::GameObject* price);
    bool Showing() const { return toastLeft_ > 0; }
    bool PointsToVideo() const { return pointsToVideo_; }

    void LateUpdate() override;

  private:
    void EndShake();

    engine::GameObject* shaking_ = nullptr;
    engine::Vec3 shakeRest_;
    float shakeLeft_ = 0;
    float toastLeft_ = 0;
    bool pointsToVideo_ = false;
    engine::Vec3 videoScale_{1, 1, 1};
};

}  // namespace game
