/*
 * Turns shape settings into one Box2D fixture, hung on the object's Rigidbody2D or on a static
 * body the collider makes for itself. Rebuild is the hub: activation and changes of size or offset
 * go through it, it picks the body and calls MakeShape, and the subclass hands its shape to
 * CreateFixture. Trigger and material changes are written onto the existing fixture instead. The
 * physics world is told whenever a shape on an own body comes or goes.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WorldPose.h"

namespace engine {

Collider2D::~Collider2D() = default;

void Collider2D::Awake() {}

// live_ must be set before Rebuild, which stops after removing the old fixture when it is false.
// Switching off removes just the shape; an own body stays for the next activation.
void Collider2D::OnActiveChanged(bool active) {
    live_ = active;
    if (active) Rebuild();
    else DestroyFixture();
}

// The fixture goes first, as destroying its body would free it and leave fixture_ dangling. The
// world drops its pointer to this collider before the own body goes.
void Collider2D::OnDestroy() {
    DestroyFixture();
    if (ownBody_) {
        auto& physics = Engine::Current().physics();
        physics.RemoveStaticCollider(this);
        physics.world().DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
    live_ = false;
}

void Collider2D::DestroyFixture() {
    if (!fixture_) return;
    if (!rigidbody_) Engine::Current().physics().StaticShapesChanged();  // on the own body
    if (rigidbody_ && !rigidbody_->body()) {  // the body went first and took its fixtures
        fixture_ = nullptr;
        return;
    }
    fixture_->GetBody()->DestroyFixture(fixture_);
    fixture_ = nullptr;
}

void Collider2D::Rebuild() {
    DestroyFixture();
    if (!live_) return;
    // Looked up afresh, but after DestroyFixture, which needs the rigidbody_ the old fixture was
    // made with.
    rigidbody_ = gameObject().GetComponent<Rigidbody2D>();
    b2Body* body = nullptr;
    if (rigidbody_) {
        body = rigidbody_->EnsureBody();
    } else {
        if (!ownBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.userData.pointer = reinterpret_cast<uintptr_t>(&gameObject());
            ownBody_ = Engine::Current().physics().world().CreateBody(&def);
            Engine::Current().physics().AddStaticCollider(this);
        }
        PlaceOwnBody();
        body = ownBody_;
    }
    if (!body) return;
    Vec2 scale = transform().lossyScale();
    // Bodies have no scale, so it is baked into the shape. Sizes take its magnitude while the
    // offset keeps its sign: scale (-2, 1) with offset (0.5, 0) passes scale (2, 1) and offset
    // (-1, 0).
    MakeShape(*body, {std::fabs(scale.x), std::fabs(scale.y)}, {offset_.x * scale.x, offset_.y * scale.y});
}

void Collider2D::CreateFixture(const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.isSensor = isTrigger_;
    def.friction = material_.friction;
    def.restitution = material_.restitution;
    def.restitutionThreshold = 0;  // every bounce keeps its energy, however slow
    def.density = material_.density;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    def.filter = Engine::Current().physics().FilterFor(gameObject().layer());
    b2Body* body = rigidbody_ ? rigidbody_->body() : ownBody_;
    fixture_ = body->CreateFixture(&def);
    if (!rigidbody_) Engine::Current().physics().StaticShapesChanged();
}

// A body without a shape touches nothing, and switching the collider on again places it
// before the shape goes on: pooled colliders cost no transform walk a step.
void Collider2D::SyncOwnBody() {
    // Unmoved since it was placed, it would be placed where it is.
    if (fixture_ && transform().ChangedSince(placedAt_)) PlaceOwnBody();
}

void Collider2D::PlaceOwnBody() {
    if (!ownBody_) return;
    // Recorded even when the pose below proves equal and the move is skipped, since SyncOwnBody
    // compares against it.
    placedAt_ = Transform::changeCount();
    Vec3 p = WorldPosition(transform());
    float angle = WorldRotation(transform()) * kDeg2Rad;
    const b2Vec2& bp = ownBody_->GetPosition();
    if (bp.x != p.x || bp.y != p.y || ownBody_->GetAngle() != angle)
        ownBody_->SetTransform({p.x, p.y}, angle);
}

void Collider2D::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (fixture_) fixture_->SetSensor(trigger);
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    if (fixture_) Rebuild();
}

void Collider2D::SetMaterial(PhysicsMaterial2D m) {
    material_ = m;
    if (fixture_) {
        fixture_->SetFriction(m.friction);
        fixture_->SetRestitution(m.restitution);
        fixture_->SetDensity(m.density);
    }
}

void CircleCollider2D::SetRadius(float r) {
    radius_ = r;
    if (fixture()) Rebuild();
}

void CircleCollider2D::MakeShape(b2Body& /*body*/, Vec2 scale, Vec2 bodyOffset) {
    b2CircleShape shape;
    // A circle cannot stretch, so the larger axis wins: radius 0.5 at scale (2, 3) becomes 1.5.
    shape.m_radius = radius_ * std::max(scale.x, scale.y);
    shape.m_p.Set(bodyOffset.x, bodyOffset.y);
    CreateFixture(shape);
}

void BoxCollider2D::SetSize(Vec2 s) {
    size_ = s;
    if (fixture()) Rebuild();
}

void BoxCollider2D::MakeShape(b2Body& /*body*/, Vec2 scale, Vec2 bodyOffset) {
    b2PolygonShape shape;
    // SetAsBox takes half extents: size (1, 1) at scale (4, 2) gives 2 and 1. The angle is 0
    // because the body carries the rotation.
    shape.SetAsBox(size_.x * scale.x * 0.5f, size_.y * scale.y * 0.5f, {bodyOffset.x, bodyOffset.y}, 0);
    CreateFixture(shape);
}

}  // namespace engine
