/*
 * Builds ready-configured physics objects by adding components to a given object and setting them
 * up; a bouncer reuses a Rigidbody2D that is already there.
 */
#include "engine/physics/PhysicsPresets.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::presets {
namespace {
constexpr PhysicsMaterial2D kElastic{0.0f, 1.0f, 1.0f};
}

Rigidbody2D* AddBouncer(GameObject& object, float radius, float minBounceAngle) {
    auto* rb = object.GetComponent<Rigidbody2D>();
    if (!rb) {
        rb = object.AddComponent<Rigidbody2D>(BodyType::Dynamic);
    }
    rb->bullet = true;
    rb->fixedRotation = true;
    rb->gravityScale = 0;
    rb->linearDamping = 0;
    rb->keepSpeed = true;
    rb->minBounceAngle = minBounceAngle;
    // A body that already exists took its settings when it was made, so the new values reach it
    // only through this call. keepSpeed and minBounceAngle are read from the component after each
    // step.
    rb->ApplySettings();
    auto* circle = object.AddComponent<CircleCollider2D>(radius);
    circle->SetMaterial(kElastic);
    return rb;
}

BoxCollider2D* AddSolidBox(GameObject& object, Vec2 size) {
    auto* box = object.AddComponent<BoxCollider2D>(size);
    box->SetMaterial(kElastic);
    return box;
}

BoxCollider2D* AddSensorBox(GameObject& object, Vec2 size) {
    auto* box = object.AddComponent<BoxCollider2D>(size);
    box->SetTrigger(true);
    return box;
}

}  // namespace engine::presets
