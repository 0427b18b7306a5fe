/*
 * Composes, applies and inverts 2D affine maps held as six floats: (a, b) and (c, d) are where the
 * x and y axes land, and (tx, ty) is the shift.
 */
#pragma once
#include "engine/core/Math.h"

namespace engine {

// 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out the shift, for directions and sizes rather than points.
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The right operand acts first: Translate({5, 0}) times a scale of 2 takes (1, 0) to (2, 0),
    // then to (7, 0).
    constexpr Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2D Inverse() const {
        float det = a * d - b * c;
        // A map that flattens the plane has no inverse; the all-zero result sends every point to
        // the origin instead of dividing by nearly zero.
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Translation, then rotation (degrees, counter-clockwise), then scale: T * R * S.
    static Affine2D TRS(Vec2 t, float degrees, Vec2 s) {
        float cs = 1, sn = 0;
        if (degrees != 0) {
            cs = std::cos(degrees * kDeg2Rad);
            sn = std::sin(degrees * kDeg2Rad);
        }
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    static constexpr Affine2D Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
};

}  // namespace engine
