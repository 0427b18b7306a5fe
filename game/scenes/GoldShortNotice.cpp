/*
 * Runs two separate countdowns, one for the shaking price and one for the message with the pulsing
 * offer. Show records the resting position and scale, and LateUpdate offsets from them and
 * restores them at the end.
 */
#include "game/scenes/GoldShortNotice.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace game {

void GoldShortNotice::Show(engine::GameObject* price) {
    // Must come before the new rest position is read, or a second press in mid-swing would store a
    // shifted one.
    EndShake();
    shaking_ = price;
    if (shaking_) {
        shakeRest_ = shaking_->transform().localPosition();
        shakeLeft_ = ShakeTime;
    }
    // Undoes a running pulse for the same reason, before the scale is read again.
    if (videoOffer && pointsToVideo_) videoOffer->transform().SetLocalScale(videoScale_);
    pointsToVideo_ = videoOffer && videoOffer->activeInHierarchy();
    if (pointsToVideo_) videoScale_ = videoOffer->transform().localScale();
    if (toastText)
        toastText->SetText(pointsToVideo_ ? "Not enough gold: watch a video for 150"
                                          : "Not enough gold");
    if (toast) toast->SetActive(true);
    toastLeft_ = ToastTime;
}

void GoldShortNotice::EndShake() {
    if (shaking_) shaking_->transform().SetLocalPosition(shakeRest_);
    shaking_ = nullptr;
    shakeLeft_ = 0;
}

void GoldShortNotice::LateUpdate() {
    const float dt = engine::Time::unscaledDeltaTime;
    if (shakeLeft_ > 0) {
        shakeLeft_ -= dt;
        if (shakeLeft_ <= 0 || !shaking_) {
            EndShake();
        } else {
            // A few quick swings that die away, as a head shaken "no".
            const float t = ShakeTime - shakeLeft_;
            // The swing shrinks with the time left: at most 18 units at first, 9 at half time.
            const float swing = 18 * (shakeLeft_ / ShakeTime) * std::sin(t * 2 * 3.14159265f * 9);
            shaking_->transform().SetLocalPosition(shakeRest_ + engine::Vec3{swing, 0, 0});
        }
    }
    if (toastLeft_ <= 0) return;
    toastLeft_ -= dt;
    if (pointsToVideo_ && videoOffer) {
        const float beat =
            1 + 0.12f * std::fabs(std::sin((ToastTime - toastLeft_) * 3.14159265f * 3));
        // The last frame writes the plain resting scale.
        videoOffer->transform().SetLocalScale(toastLeft_ > 0 ? videoScale_ * beat : videoScale_);
    }
    if (toastLeft_ <= 0) {
        if (toast) toast->SetActive(false);
        pointsToVideo_ = false;
    }
}

}  // namespace game
