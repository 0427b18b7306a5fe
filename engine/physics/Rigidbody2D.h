#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

enum class BodyType { Static, Kinematic, Dynamic };

// A physics body; its object's transform follows it (dynamic) or drives it (others).
class Rigidbody2D : public Component {
public:
    explicit Rigidbody2D(BodyType type = BodyType::Dynamic) : type_(type) {}
    ~Rigidbody2D() override;

    BodyType bodyType() const { return type_; }
    void SetBodyType(BodyType type);

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // Set before the first activation.
    bool bullet = false;          // continuous collision against static shapes
    bool fixedRotation = false;
    float gravityScale = 0;
    float linearDamping = 0;
    // Keeps the speed of the last SetVelocity through every bounce (no solver bleed).
    bool keepSpeed = false;
    // After a bounce, a path flatter than this many degrees from horizontal is steepened,
    // so a ball cannot bounce between the side walls for ever. 0 switches it off.
    float minBounceAngle = 0;

    // Pushes the settings above onto an existing body.
    void ApplySettings();

    b2Body* body() const { return body_; }
    bool bodyEnabled() const { return bodyEnabled_; }
    b2Body* EnsureBody();  // colliders attach to it

    // Physics world use.
    void SyncToBody();
    void SyncFromBody();
    void BeforeStep();
    void AfterStep();

protected:
    void Awake() override;
    void OnActiveChanged(bool active) override;
    void OnDestroy() override;

private:
    BodyType type_;
    b2Body* body_ = nullptr;
    // The body's enabled state as last set: the world's steps leave out a pooled object's
    // body by it (a level holds a couple of hundred of them).
    bool bodyEnabled_ = false;
    float keptSpeed_ = 0;
    Vec2 preStepVelocity_;
};

}  // namespace engine
