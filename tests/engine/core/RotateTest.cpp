// Turning by no angle skips the sine and cosine; it must give the very bits the turn by
// their values gives, signs of zero included (a position's -0 becomes +0 in the sums).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Math.h"

namespace {

using engine::Vec2;

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

TEST(RotateTest, NoAngleGivesTheBitsOfTheFullTurn) {
    const float inf = std::numeric_limits<float>::infinity();
    const Vec2 vectors[] = {{3.5f, -2.25f}, {-0.0f, -4.0f}, {-0.0f, 4.0f}, {0.0f, -0.0f},
                            {-0.0f, -0.0f}, {7.0f, -0.0f},  {-7.0f, 0.0f}, {1e-40f, -1e-40f},
                            {inf, 2.0f},    {-3.0f, -inf}};
    for (float degrees : {0.0f, -0.0f}) {
        // What the turn works out from the angle's own cosine and sine.
        volatile float angle = degrees * engine::kDeg2Rad;
        const float c = std::cos(angle), s = std::sin(angle);
        for (const Vec2& v : vectors) {
            const Vec2 got = engine::Rotate(v, degrees);
            const Vec2 want{v.x * c - v.y * s, v.x * s + v.y * c};
            EXPECT_TRUE(SameBits(got.x, want.x) && SameBits(got.y, want.y))
                << "(" << v.x << ", " << v.y << ") by " << degrees << ": (" << got.x << ", "
                << got.y << ") against (" << want.x << ", " << want.y << ")";
        }
    }
}
