// One physics step of 200 flying balls among 154 static boxes inside walls: through the
// engine's bridge and through a bare Box2D world holding the same bodies.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsPresets.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {
using namespace engine;

// Measures what the engine's bridge adds to a Box2D step by loading one generated layout into two
// worlds, one through game objects and one by direct Box2D calls. Worlds are built outside the
// timed loops, and each step continues from the last, so the balls keep moving through the whole
// run. Two benchmarks time each world alone; the third alternates them and reports their ratio. A
// change to the bodies of one world must be made in the other too, or the comparison loses its
// meaning.
constexpr int kBalls = 200;
constexpr int kCols = 14, kRows = 11;  // 154 boxes
// The field is centred on the origin, so its inner edges lie at x = ±10.8 and y = ±15.6.
constexpr float kW = 21.6f, kH = 31.2f, kWall = 2, kCell = 1.5f, kRadius = 0.25f;
constexpr float kStep = 1.0f / 60.0f;

// Positions are centres and sizes are full widths and heights, not halves.
struct Layout {
    struct Box { Vec2 c, size; };
    std::vector<Box> walls, boxes;
    std::vector<std::pair<Vec2, Vec2>> balls;  // position, velocity
};

// Gives the same layout on each call within a build, so benchmarks that call it separately start
// from equal worlds.
Layout MakeLayout() {
    Layout l;
    // Each wall's centre lies half a thickness outside the field: the left one is at -11.8 and
    // covers -12.8 to -10.8. The extra two thicknesses in length close the corners.
    l.walls = {{{-kW / 2 - kWall / 2, 0}, {kWall, kH + 2 * kWall}},
               {{kW / 2 + kWall / 2, 0}, {kWall, kH + 2 * kWall}},
               {{0, kH / 2 + kWall / 2}, {kW + 2 * kWall, kWall}},
               {{0, -kH / 2 - kWall / 2}, {kW + 2 * kWall, kWall}}};
    // Centres run from x = -10 to 9.5 and y = -2 to 13. The gaps of 0.3 between boxes are narrower
    // than a ball (0.5), so balls bounce off the block instead of slipping through it.
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x)
            l.boxes.push_back({{-kW / 2 + 0.8f + x * kCell, -2 + y * kCell}, {1.2f, 1.2f}});
    std::mt19937 rng(7);
    // Balls start at y = -6 or lower, clear of the lowest boxes, whose undersides are at -2.6.
    std::uniform_real_distribution<float> angle(10, 170), px(-9, 9), py(-14, -6);
    for (int i = 0; i < kBalls; ++i)
        l.balls.push_back({{px(rng), py(rng)}, Rotate({25, 0}, angle(rng))});
    return l;
}

struct BridgeWorld {
    std::unique_ptr<Engine> engine;
    explicit BridgeWorld(const Layout& l) {
        EngineConfig c;
        c.headless = true;
        engine = std::make_unique<Engine>(c);
        // Balls are on layer 9 and ignore each other; the bare world does the same with its filter
        // bits.
        Physics2D::IgnoreLayerCollision(9, 9);
        for (auto& w : l.walls) {
            auto* o = GameObject::Create("Wall");
            o->SetLayer(8);
            o->transform().SetPosition(w.c);
            presets::AddSolidBox(*o, w.size);
        }
        for (auto& b : l.boxes) {
            auto* o = GameObject::Create("Box");
            o->transform().SetPosition(b.c);
            presets::AddSolidBox(*o, b.size);
        }
        for (auto& [p, v] : l.balls) {
            auto* o = GameObject::Create("Ball");
            o->SetLayer(9);
            o->transform().SetPosition(p);
            presets::AddBouncer(*o, kRadius)->SetVelocity(v);
        }
    }
    // Steps the physics directly rather than running a frame, which keeps the rest of the engine's
    // frame out of the timing.
    void Step() { engine->physics().Step(kStep); }
};

struct BareWorld {
    b2World world{b2Vec2(0, 0)};
    explicit BareWorld(const Layout& l) {
        auto addBox = [&](Vec2 c, Vec2 size) {
            b2BodyDef bd;
            bd.position.Set(c.x, c.y);
            b2Body* body = world.CreateBody(&bd);
            b2PolygonShape s;
            // SetAsBox takes half extents: a 1.2 box is passed as 0.6.
            s.SetAsBox(size.x / 2, size.y / 2);
            b2FixtureDef fd;
            fd.shape = &s;
            fd.friction = 0;
            fd.restitution = 1;
            // With Box2D's default threshold slow hits would not bounce; zero keeps even those
            // elastic.
            fd.restitutionThreshold = 0;
            body->CreateFixture(&fd);
        };
        for (auto& w : l.walls) addBox(w.c, w.size);
        for (auto& b : l.boxes) addBox(b.c, b.size);
        for (auto& [p, v] : l.balls) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.bullet = true;
            bd.fixedRotation = true;
            bd.gravityScale = 0;
            bd.position.Set(p.x, p.y);
            b2Body* body = world.CreateBody(&bd);
            b2CircleShape s;
            s.m_radius = kRadius;
            b2FixtureDef fd;
            fd.shape = &s;
            fd.friction = 0;
            fd.restitution = 1;
            fd.restitutionThreshold = 0;
            fd.density = 1;
            fd.filter.categoryBits = 2;
            // Two balls give 2 & 0xFFFD = 0 and do not collide, while boxes and walls keep the
            // default category 1, which the mask lets through.
            fd.filter.maskBits = 0xFFFF & ~2;  // balls pass through each other
            body->CreateFixture(&fd);
            body->SetLinearVelocity({v.x, v.y});
        }
    }
    // Eight velocity and three position iterations; the cost of a step depends on both, so they
    // matter to the comparison.
    void Step() { world.Step(kStep, 8, 3); }
};

void BM_PhysicsStep_Bridge(benchmark::State& state) {
    BridgeWorld w(MakeLayout());
    for (auto _ : state) w.Step();
}
BENCHMARK(BM_PhysicsStep_Bridge)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep_BareBox2D(benchmark::State& state) {
    BareWorld w(MakeLayout());
    for (auto _ : state) w.Step();
}
BENCHMARK(BM_PhysicsStep_BareBox2D)->Unit(benchmark::kMicrosecond);

// Both worlds stepped alternately in one run, so machine noise hits them alike.
void BM_PhysicsStep_Ratio(benchmark::State& state) {
    Layout l = MakeLayout();
    BridgeWorld bridge(l);
    BareWorld bare(l);
    using Clock = std::chrono::steady_clock;
    double bridgeNs = 0, bareNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        bridge.Step();
        // One reading ends the bridge's span and starts the bare world's, leaving no untimed gap
        // between them.
        auto t1 = Clock::now();
        bare.Step();
        auto t2 = Clock::now();
        bridgeNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        bareNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["bridge_us"] = bridgeNs / n / 1000.0;
    state.counters["bare_us"] = bareNs / n / 1000.0;
    // A ratio of total times, not a mean of ratios: 30 us against 20 us gives 1.5. Zero stands in
    // when no bare time was measured.
    state.counters["ratio"] = bareNs > 0 ? bridgeNs / bareNs : 0;
}
// A fixed count makes every run cover the same 50 simulated seconds (3000 steps of 1/60). The
// benchmark's own time includes both worlds, so the counters are the figures to read.
BENCHMARK(BM_PhysicsStep_Ratio)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
