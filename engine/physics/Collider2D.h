#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class Rigidbody2D;

struct PhysicsMaterial2D {
    float friction = 0;
    float restitution = 0;
    float density = 1;
};

// A shape on its object's Rigidbody2D, or on a static body of its own when there is none.
// Switching the component (or its object) off removes the shape from the world.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    PhysicsMaterial2D material() const { return material_; }
    void SetMaterial(PhysicsMaterial2D m);

    b2Fixture* fixture() const { return fixture_; }
    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }

    // Physics world use, before each step: a collider with its own static body follows its
    // transform while it has a shape in the world.
    void SyncOwnBody();

protected:
    void Awake() override;
    void OnActiveChanged(bool active) override;
    void OnDestroy() override;
    virtual void MakeShape(b2Body& body, Vec2 scale, Vec2 bodyOffset) = 0;
    void Rebuild();
    void CreateFixture(const b2Shape& shape);

private:
    void DestroyFixture();
    void PlaceOwnBody();

    bool isTrigger_ = false;
    Vec2 offset_;
    PhysicsMaterial2D material_;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;
    uint64_t placedAt_ = 0;  // the transforms' change count when the own body was placed
    Rigidbody2D* rigidbody_ = nullptr;
    bool live_ = false;
};

class CircleCollider2D : public Collider2D {
public:
    explicit CircleCollider2D(float radius = 0.5f) : radius_(radius) {}
    float radius() const { return radius_; }
    void SetRadius(float r);

protected:
    void MakeShape(b2Body& body, Vec2 scale, Vec2 bodyOffset) override;

private:
    float radius_;
};

class BoxCollider2D : public Collider2D {
public:
    explicit BoxCollider2D(Vec2 size = {1, 1}) : size_(size) {}
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s);

protected:
    void MakeShape(b2Body& body, Vec2 scale, Vec2 bodyOffset) override;

private:
    Vec2 size_;
};

}  // namespace engine
