#pragma once
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

// The Box2D world of one engine. Contacts that begin during a step are collected and handed
// to the components after it, so callbacks may change the world.
class PhysicsWorld : b2ContactListener, b2ContactFilter {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    b2World& world() { return *world_; }
    void Step(float dt);  // one fixed step, then the collected callbacks

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool LayersCollide(int a, int b) const { return !(ignore_[a & 31] >> (b & 31) & 1u); }
    // Box2D's category and mask bits for a collider on the layer. Layers 0-14 have a bit each;
    // 15-31 share the last, and a pair of those is settled by the matrix in ShouldCollide.
    const b2Filter& FilterFor(int layer) const { return filters_[layer & 31]; }
    std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance,
                                        uint32_t layerMask, bool hitTriggers);

    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void BodyEnabledChanged() { liveStale_ = true; }
    void AddStaticCollider(Collider2D* c);
    void RemoveStaticCollider(Collider2D* c);
    void StaticShapesChanged() { placedStale_ = true; }

    int velocityIterations = 8;
    int positionIterations = 3;
    size_t lastStepEvents() const { return lastEvents_; }

private:
    struct Event {
        Collider2D* a;
        Collider2D* b;
        bool trigger;
        Vec2 point;
        Vec2 normal;  // from a towards b
    };
    void BeginContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void Dispatch();
    void UpdateFilters();

    std::unique_ptr<b2World> world_;
    std::array<uint32_t, 32> ignore_{};
    std::array<b2Filter, 32> filters_{};
    std::vector<Rigidbody2D*> bodies_;
    // The bodies with their Box2D body enabled, in the order of bodies_: a step visits these
    // alone, not the pooled ones (remade when one is switched, never during a step).
    std::vector<Rigidbody2D*> live_;
    bool liveStale_ = true;
    std::vector<Collider2D*> statics_;
    // Those of statics_ with a shape in the world, in its order (pooled ones have none), remade
    // when one gains or loses its shape: placing them moves proxies, and so orders new pairs.
    std::vector<Collider2D*> placed_;
    bool placedStale_ = true;
    std::vector<Event> events_;
    std::vector<Event> dispatching_;
    size_t lastEvents_ = 0;
};

}  // namespace engine
