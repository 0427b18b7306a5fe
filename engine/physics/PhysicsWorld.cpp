/*
 * Runs the Box2D world: decides by layer which fixtures may touch, steps the bodies and reports
 * new contacts to components. A step writes transforms into bodies, lets Box2D solve, reads the
 * results back, and only then dispatches what BeginContact queued. The lists a step walks are
 * remade from the full ones when flagged stale. Layer rules live in a symmetric bit matrix, and
 * the filter bits in the fixtures are a copy derived from it.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// Box2D has 16 category bits: one for each of the first 15 layers, one shared by the rest.
constexpr int kOwnBitLayers = 15;
constexpr uint16_t kSharedBit = 1u << kOwnBitLayers;
// Layer 3 gets 0x0008, while layers 15 and 20 both get 0x8000.
uint16_t CategoryOf(int layer) { return layer < kOwnBitLayers ? uint16_t(1u << layer) : kSharedBit; }
}  // namespace

// Shared by all engines in the process and read at each Physics2D::Raycast; PhysicsWorld::Raycast
// takes the choice as an argument instead.
bool Physics2D::queriesHitTriggers = false;

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
    world_->SetContactListener(this);
    world_->SetContactFilter(this);
#ifdef B2_BROAD_PHASE_MATCHES_BITS
    rejectsUnmatchedBits = true;  // ShouldCollide begins with Box2D's own bit test
#endif
    // ignore_ starts at zero, so all layers collide at first. The filters must be filled before
    // the first collider copies one.
    UpdateFilters();
}

PhysicsWorld::~PhysicsWorld() {
    // world_ is destroyed after this body runs, so it is detached first and cannot call back into
    // an object being torn down.
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Wraps the index into 0-31 so the shifts stay defined: 33 means layer 1. Both rows are then
    // written, because LayersCollide reads just the row of its first argument.
    a &= 31;
    b &= 31;
    if (ignore) {
        ignore_[a] |= 1u << b;
        ignore_[b] |= 1u << a;
    } else {
        ignore_[a] &= ~(1u << b);
        ignore_[b] &= ~(1u << a);
    }
    UpdateFilters();
    // Existing contacts must be re-tested against the new matrix; SetFilterData refilters.
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (Collider2D* c = ColliderOf(f)) f->SetFilterData(FilterFor(c->gameObject().layer()));
            else f->Refilter();
        }
}

void PhysicsWorld::UpdateFilters() {
    for (int layer = 0; layer < 32; ++layer) {
        b2Filter& f = filters_[layer];
        f.categoryBits = CategoryOf(layer);
        f.maskBits = 0;
        f.groupIndex = 0;
        // The shared bit is set when the layer collides with at least one of 15-31, so on its own
        // it may admit too much; ShouldCollide settles the rest.
        for (int other = 0; other < 32; ++other)
            if (LayersCollide(layer, other)) f.maskBits |= CategoryOf(other);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !LayersCollide(a, b); }

// Called for every pair the broad phase finds: the filter bits sit in the fixtures Box2D has
// just read, so only a pair of two shared-bit layers looks further. Every pair Box2D's own
// filter turns down is turned down here too, which lets the broad phase skip them unasked.
bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    Collider2D* ca = ColliderOf(a);
    Collider2D* cb = ColliderOf(b);
    // Fixtures made on the b2World directly obey no layers, only their own b2Filter.
    if (!ca || !cb) return b2ContactFilter::ShouldCollide(a, b);
    const b2Filter& fa = a->GetFilterData();
    const b2Filter& fb = b->GetFilterData();
    // Both directions count. If layer 2 ignores 20 but not 21, its mask still holds the shared
    // bit, yet layer 20's mask lacks bit 2 and the pair is refused here.
    if (!(fa.maskBits & fb.categoryBits) || !(fb.maskBits & fa.categoryBits)) return false;
    if (!(fa.categoryBits & fb.categoryBits & kSharedBit)) return true;
    return LayersCollide(ca->gameObject().layer(), cb->gameObject().layer());
}

// Runs inside Box2D's step, while the world is locked, so the contact is only copied into the
// queue. Sensor contacts have no manifold, and their point and normal stay empty. Box2D's normal
// runs from fixture A to B, as Event expects.
void PhysicsWorld::BeginContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    Event e{a, b, contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor(), {}, {}};
    if (!e.trigger) {
        b2WorldManifold m;
        contact->GetWorldManifold(&m);
        e.point = {m.points[0].x, m.points[0].y};
        e.normal = {m.normal.x, m.normal.y};
    }
    events_.push_back(e);
}

namespace {
// Makes `out` again, when stale, as those of `all` that `keep` takes, in their order.
template <class T, class Keep>
void Refresh(bool& stale, std::vector<T*>& out, const std::vector<T*>& all, Keep keep) {
    if (!stale) return;
    out.clear();
    for (T* t : all)
        if (keep(*t)) out.push_back(t);
    stale = false;
}
}  // namespace

// Both lists hold still while they are walked, as callbacks run last. What a callback adds,
// removes or switches only marks them stale, and the next step remakes them before use.
void PhysicsWorld::Step(float dt) {
    Refresh(placedStale_, placed_, statics_,
            [](const Collider2D& c) { return c.fixture() != nullptr; });
    for (Collider2D* c : placed_) c->SyncOwnBody();
    Refresh(liveStale_, live_, bodies_, [](const Rigidbody2D& rb) { return rb.bodyEnabled(); });
    for (Rigidbody2D* rb : live_) rb->BeforeStep();
    world_->Step(dt, velocityIterations, positionIterations);
    for (Rigidbody2D* rb : live_) rb->AfterStep();
    Dispatch();
}

void PhysicsWorld::Dispatch() {
    // Stored before the early return, so a quiet step reports 0.
    lastEvents_ = events_.size();
    if (events_.empty()) return;
    // The swap keeps the list being walked apart from events_, where new contacts are queued, and
    // lets both vectors reuse their memory.
    dispatching_.swap(events_);
    for (const Event& e : dispatching_) {
        GameObject& oa = e.a->gameObject();
        GameObject& ob = e.b->gameObject();
        if (e.trigger) {
            // Indexed, with the size read again each time, because a callback may add components
            // and move the vector's storage. Activity is also checked again before each call: an
            // object switched off by an earlier callback hears nothing more, though the other side
            // is still told.
            for (size_t i = 0; i < oa.components().size() && oa.activeInHierarchy(); ++i)
                oa.components()[i]->OnTriggerEnter2D(*e.b);
            for (size_t i = 0; i < ob.components().size() && ob.activeInHierarchy(); ++i)
                ob.components()[i]->OnTriggerEnter2D(*e.a);
        } else {
            Collision2D ca{&ob, e.b, e.a, e.point, e.normal};
            for (size_t i = 0; i < oa.components().size() && oa.activeInHierarchy(); ++i)
                oa.components()[i]->OnCollisionEnter2D(ca);
            // The mirrored view for the second object: colliders swapped and the normal negated,
            // so it again points from the receiver to the other.
            Collision2D cb{&oa, e.a, e.b, e.point, -e.normal};
            for (size_t i = 0; i < ob.components().size() && ob.activeInHierarchy(); ++i)
                ob.components()[i]->OnCollisionEnter2D(cb);
        }
    }
    dispatching_.clear();
}

namespace {
// Box2D reports fixtures in no particular order. Returning -1 passes over a fixture; returning its
// fraction clips the ray there, so later reports can only be nearer. After hits at 0.8 and then
// 0.3, the one at 0.3 is kept.
class ClosestRay : public b2RayCastCallback {
public:
    ClosestRay(const PhysicsWorld& w, uint32_t mask, bool triggers)
        : world_(w), mask_(mask), triggers_(triggers) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* c = ColliderOf(f);
        if (!c || (f->IsSensor() && !triggers_)) return -1;
        if (!(mask_ & LayerMask(c->gameObject().layer()))) return -1;
        hit = RaycastHit2D{c, {point.x, point.y}, {normal.x, normal.y}, 0, fraction};
        found = true;
        return fraction;
    }
    const PhysicsWorld& world_;
    uint32_t mask_;
    bool triggers_;
    bool found = false;
    RaycastHit2D hit;
};
}  // namespace

std::optional<RaycastHit2D> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance,
                                                  uint32_t layerMask, bool hitTriggers) {
    Vec2 d = direction.Normalized();
    // Box2D asserts that a ray has length, so a zero direction or distance ends here as no hit.
    if (d.SqrLength() == 0 || distance <= 0) return std::nullopt;
    Vec2 end = origin + d * distance;
    ClosestRay cb(*this, layerMask, hitTriggers);
    world_->RayCast(&cb, {origin.x, origin.y}, {end.x, end.y});
    if (!cb.found) return std::nullopt;
    // The fraction is of the full ray, even after clipping: 0.25 of a distance of 20 is 5.
    cb.hit.distance = cb.hit.fraction * distance;
    return cb.hit;
}

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
    if (std::find(bodies_.begin(), bodies_.end(), rb) == bodies_.end()) bodies_.push_back(rb);
    liveStale_ = true;
}
void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
    // std::remove keeps the remaining order, which live_ and so each step follow. The flag makes
    // sure the next step drops the removed pointer from live_ too.
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), rb), bodies_.end());
    liveStale_ = true;
}
void PhysicsWorld::AddStaticCollider(Collider2D* c) {
    if (std::find(statics_.begin(), statics_.end(), c) == statics_.end()) statics_.push_back(c);
    placedStale_ = true;
}
void PhysicsWorld::RemoveStaticCollider(Collider2D* c) {
    statics_.erase(std::remove(statics_.begin(), statics_.end(), c), statics_.end());
    placedStale_ = true;
}

std::optional<RaycastHit2D> Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance,
                                               uint32_t layerMask) {
    return Engine::Current().physics().Raycast(origin, direction, distance, layerMask,
                                               queriesHitTriggers);
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    Engine::Current().physics().IgnoreLayerCollision(a, b, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    return Engine::Current().physics().GetIgnoreLayerCollision(a, b);
}

}  // namespace engine
