#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Orthographic camera looking down the view axis. orthographicSize is half the visible
// height in world units; the width follows the content area's aspect.
class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor{0.02f, 0.02f, 0.06f, 1};

    // The first active camera on an object named or tagged "MainCamera", else the first camera.
    static Camera* main();

    // Screen pixels (bottom-left origin) to world, and back. z passes through.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    float aspect() const;
    float pixelsPerUnit() const;  // screen pixels per world unit
    // Visible world rectangle.
    Vec2 viewMin() const;
    Vec2 viewMax() const;
};

}  // namespace engine
