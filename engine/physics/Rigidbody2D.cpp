#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldPose.h"

namespace engine {
namespace {
b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        default: return b2_dynamicBody;
    }
}
}  // namespace

Rigidbody2D::~Rigidbody2D() = default;

b2Body* Rigidbody2D::EnsureBody() {
    if (body_) return body_;
    b2BodyDef def;
    def.type = ToB2(type_);
    Vec3 p = transform().position();
    def.position.Set(p.x, p.y);
    def.angle = transform().rotation() * kDeg2Rad;
    def.bullet = bullet;
    def.fixedRotation = fixedRotation;
    def.gravityScale = gravityScale;
    def.linearDamping = linearDamping;
    def.enabled = isActiveAndEnabled();
    bodyEnabled_ = def.enabled;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&gameObject());
    body_ = Engine::Current().physics().world().CreateBody(&def);
    Engine::Current().physics().AddBody(this);
    return body_;
}

void Rigidbody2D::Awake() { EnsureBody(); }

void Rigidbody2D::ApplySettings() {
    if (!body_) return;
    body_->SetBullet(bullet);
    body_->SetFixedRotation(fixedRotation);
    body_->SetGravityScale(gravityScale);
    body_->SetLinearDamping(linearDamping);
}

void Rigidbody2D::OnActiveChanged(bool active) {
    if (!body_) return;
    if (active) SyncToBody();
    body_->SetEnabled(active);
    const bool enabled = body_->IsEnabled();  // as Box2D took it
    if (enabled == bodyEnabled_) return;
    bodyEnabled_ = enabled;
    Engine::Current().physics().BodyEnabledChanged();
}

void Rigidbody2D::OnDestroy() {
    if (!body_) return;
    auto& physics = Engine::Current().physics();
    physics.RemoveBody(this);
    physics.world().DestroyBody(body_);  // its fixtures go with it
    body_ = nullptr;
}

void Rigidbody2D::SetBodyType(BodyType type) {
    type_ = type;
    if (body_) body_->SetType(ToB2(type));
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return {};
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!EnsureBody()) return;
    body_->SetLinearVelocity({v.x, v.y});
    if (v.SqrLength() > 0) body_->SetAwake(true);
    keptSpeed_ = v.Length();
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRad2Deg : 0; }
void Rigidbody2D::SetAngularVelocity(float dps) {
    if (EnsureBody()) body_->SetAngularVelocity(dps * kDeg2Rad);
}

void Rigidbody2D::SyncToBody() {
    Vec3 p = WorldPosition(transform());
    float angle = WorldRotation(transform()) * kDeg2Rad;
    const b2Vec2& bp = body_->GetPosition();
    // Under a parent the position read back after SyncFromBody is often a rounding step off
    // the body's, and that step is taken too (a tenth of a headless level, in the tree's
    // reinserts): the shipped games were played with it, and skipping it changes them.
    if (bp.x != p.x || bp.y != p.y || body_->GetAngle() != angle)
        body_->SetTransform({p.x, p.y}, angle);
}

void Rigidbody2D::SyncFromBody() {
    const b2Vec2& bp = body_->GetPosition();
    SetWorldPosition(transform(), {bp.x, bp.y, WorldZ(transform())});
    if (!fixedRotation) transform().SetRotation(body_->GetAngle() * kRad2Deg);
}

void Rigidbody2D::BeforeStep() {
    if (!bodyEnabled_ || !body_) return;
    SyncToBody();  // code may have moved the object since the last step
    preStepVelocity_ = velocity();
}

void Rigidbody2D::AfterStep() {
    if (!bodyEnabled_ || !body_ || type_ != BodyType::Dynamic) return;
    if (keepSpeed && keptSpeed_ > 0) {
        Vec2 v = velocity();
        float speed = v.Length();
        if (speed > 1e-6f) {
            // A step that left the velocity exactly as it was bounced nothing: both directions
            // below would agree to within rounding, far inside the 0.99999.
            bool turned = v != preStepVelocity_ || keptSpeed_ <= 1e-6f;
            v = v * (keptSpeed_ / speed);
            if (minBounceAngle > 0 && turned) {
                // Only a bounce (a change of direction) is steepened, never the launch itself;
                // the sine waits for one, as most steps of a ball have none.
                Vec2 before = preStepVelocity_.Normalized();
                Vec2 after = v.Normalized();
                if (Vec2::Dot(before, after) < 0.99999f) {
                    float minSin = std::sin(minBounceAngle * kDeg2Rad);
                    if (std::fabs(after.y) < minSin) {
                        float sy = after.y > 0 ? 1.0f : -1.0f;  // flat paths head for the floor
                        float sx = after.x >= 0 ? 1.0f : -1.0f;
                        v = Vec2{sx * std::cos(minBounceAngle * kDeg2Rad), sy * minSin} *
                            keptSpeed_;
                    }
                }
            }
            body_->SetLinearVelocity({v.x, v.y});
        }
    }
    SyncFromBody();
}

}  // namespace engine
