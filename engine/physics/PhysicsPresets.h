#pragma once
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Rigidbody2D;
class CircleCollider2D;
class BoxCollider2D;

// Ready-made bodies for a bouncing-projectile game: no gravity, no friction, perfect bounces.
namespace presets {

// Steepest flat path a bounce may leave behind (degrees from horizontal).
constexpr float kMinBounceAngle = 4.0f;

// A dynamic bullet circle that keeps its launch speed through every bounce and is steepened
// when a bounce leaves it nearly horizontal. Returns the body; the circle is added too.
Rigidbody2D* AddBouncer(GameObject& object, float radius, float minBounceAngle = kMinBounceAngle);
// A static solid box (walls, blocks): perfectly elastic, frictionless.
BoxCollider2D* AddSolidBox(GameObject& object, Vec2 size);
// A static sensor box: reports overlaps, never stops anything.
BoxCollider2D* AddSensorBox(GameObject& object, Vec2 size);

}  // namespace presets
}  // namespace engine
