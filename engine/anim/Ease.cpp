/*
 * Turns linear progress through a segment into eased progress with one closed formula per curve.
 * Input is clamped at both ends before a formula runs, though the back curves still leave the
 * range in between.
 */
#include "engine/anim/Ease.h"

#include <cmath>

namespace engine {

float ApplyEase(Ease ease, float t) {
    if (t <= 0) return 0;
    // Constant relies on this to reach 1 at the segment's end.
    if (t >= 1) return 1;
    constexpr float kBack = 1.70158f;
    constexpr float kPi = 3.14159265358979f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::Constant:
            return 0;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 1 - t;
            return 1 - 4 * u * u * u;
        }
        case Ease::InBack:
            // Dips below 0 first: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + u * u * ((kBack + 1) * u + kBack);
        }
        case Ease::InOutSine:
            return 0.5f - 0.5f * std::cos(kPi * t);
    }
    return t;
}

}  // namespace engine
