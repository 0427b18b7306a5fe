#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsPresets.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {
constexpr int kWallLayer = 8;
constexpr int kBallLayer = 9;

struct Hit {
    GameObject* other;
    bool trigger;
};

class HitLog : public Component {
public:
    std::vector<Hit> hits;
    bool switchOffOnHit = false;
    bool moveOnHit = false;
    void OnCollisionEnter2D(const Collision2D& c) override {
        hits.push_back({c.gameObject, false});
        if (switchOffOnHit) GetComponent<Collider2D>()->SetEnabled(false);
        if (moveOnHit) transform().SetPosition({50, 50, 0});
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        hits.push_back({&other.gameObject(), true});
    }
};

GameObject* Wall(const char* name, Vec2 center, Vec2 size) {
    auto* w = GameObject::Create(name);
    w->SetLayer(kWallLayer);
    w->transform().SetPosition(center);
    presets::AddSolidBox(*w, size);
    return w;
}

// A closed box with inner size w x h centred at the origin.
void Box(float w, float h) {
    const float t = 2;
    Wall("Left", {-w / 2 - t / 2, 0}, {t, h + 2 * t});
    Wall("Right", {w / 2 + t / 2, 0}, {t, h + 2 * t});
    Wall("Top", {0, h / 2 + t / 2}, {w + 2 * t, t});
    Wall("Floor", {0, -h / 2 - t / 2}, {w + 2 * t, t});
}

GameObject* Ball(Vec2 at, Vec2 velocity, float radius = 0.3f) {
    auto* b = GameObject::Create("Ball");
    b->SetLayer(kBallLayer);
    b->SetTag("Ball");
    b->transform().SetPosition(at);
    presets::AddBouncer(*b, radius)->SetVelocity(velocity);
    return b;
}
}  // namespace

TEST_F(EngineTest, ContactCallbacksFireOncePerBeginNamingTheOther) {
    auto* wall = Wall("Target", {0, 5}, {4, 1});
    auto* wallLog = wall->AddComponent<HitLog>();
    auto* sensor = GameObject::Create("Sensor");
    sensor->transform().SetPosition({0, 2});
    presets::AddSensorBox(*sensor, {4, 0.5f});
    auto* sensorLog = sensor->AddComponent<HitLog>();
    auto* ball = Ball({0, 0}, {0, 10});
    auto* ballLog = ball->AddComponent<HitLog>();

    RunGameSeconds(1.0);  // up through the sensor, off the wall, back down through the sensor
    ASSERT_EQ(wallLog->hits.size(), 1u);
    EXPECT_EQ(wallLog->hits[0].other, ball);
    EXPECT_FALSE(wallLog->hits[0].trigger);
    ASSERT_EQ(sensorLog->hits.size(), 2u);
    EXPECT_EQ(sensorLog->hits[0].other, ball);
    EXPECT_TRUE(sensorLog->hits[0].trigger);
    int ballSolid = 0, ballTrigger = 0;
    for (auto& h : ballLog->hits) (h.trigger ? ballTrigger : ballSolid)++;
    EXPECT_EQ(ballSolid, 1);
    EXPECT_EQ(ballTrigger, 2);
    EXPECT_LT(ball->GetComponent<Rigidbody2D>()->velocity().y, 0);
}

TEST_F(EngineTest, ACallbackMaySwitchAColliderOffOrMoveItsObject) {
    auto* block = Wall("Block", {0, 4}, {2, 1});
    auto* log = block->AddComponent<HitLog>();
    log->switchOffOnHit = true;
    Ball({0, 0}, {0, 12});
    auto* mover = Wall("Mover", {10, 4}, {2, 1});
    auto* moverLog = mover->AddComponent<HitLog>();
    moverLog->moveOnHit = true;
    auto* ball2 = Ball({10, 0}, {0, 12});

    RunGameSeconds(1.5);
    EXPECT_EQ(log->hits.size(), 1u);
    EXPECT_EQ(block->GetComponent<Collider2D>()->fixture(), nullptr);
    EXPECT_EQ(moverLog->hits.size(), 1u);
    EXPECT_NEAR(mover->transform().position().x, 50, 1e-4);
    // The moved box's body followed its transform: a ray finds it at its new place.
    auto hit = Physics2D::Raycast({50, 40}, {0, 1}, 20, LayerMask(kWallLayer));
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), mover);
    EXPECT_TRUE(ball2->activeInHierarchy());
    block->GetComponent<Collider2D>()->SetEnabled(true);
    EXPECT_NE(block->GetComponent<Collider2D>()->fixture(), nullptr);
}

TEST_F(EngineTest, RaycastSeesOnlyMaskedLayers) {
    auto* nearBox = GameObject::Create("Near");
    nearBox->SetLayer(3);
    nearBox->transform().SetPosition({0, 3});
    presets::AddSolidBox(*nearBox, {4, 1});
    auto* farWall = Wall("Far", {0, 10}, {4, 1});
    eng->RunFrame();

    auto all = Physics2D::Raycast({0, 0}, {0, 1}, 100);
    ASSERT_TRUE(all);
    EXPECT_EQ(&all->collider->gameObject(), nearBox);
    EXPECT_NEAR(all->point.y, 2.5f, 1e-4);

    auto walls = Physics2D::Raycast({0, 0}, {0, 1}, 100, LayerMask(kWallLayer));
    ASSERT_TRUE(walls);
    EXPECT_EQ(&walls->collider->gameObject(), farWall);
    EXPECT_NEAR(walls->point.y, 9.5f, 1e-4);
    EXPECT_NEAR(walls->normal.y, -1, 1e-4);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}, 5, LayerMask(kWallLayer)));
}

TEST_F(EngineTest, IgnoredLayersDoNotTouch) {
    Physics2D::IgnoreLayerCollision(kBallLayer, kBallLayer);
    auto* a = Ball({-3, 0}, {5, 0});
    Ball({3, 0}, {-5, 0});
    auto* logA = a->AddComponent<HitLog>();
    RunGameSeconds(1.0);
    EXPECT_TRUE(logA->hits.empty());
    EXPECT_GT(a->transform().position().x, 0);  // passed through each other
}

class BallInBox : public EngineTest, public ::testing::WithParamInterface<float> {};

TEST_P(BallInBox, KeepsItsSpeedAndNeverLeavesAClosedBox) {
    Time::timeScale = GetParam();
    const float w = 21.6f, h = 31.2f;
    Box(w, h);
    std::vector<GameObject*> balls;
    for (int i = 0; i < 5; ++i)
        balls.push_back(Ball({-5.0f + 2 * i, -10}, Rotate({40, 0}, 17.0f + 31.0f * i)));
    double end = Time::time + 120.0;
    float worstSpeedError = 0;
    bool stayedInside = true;
    while (Time::time < end) {
        eng->RunFrame();
        for (auto* b : balls) {
            float speed = b->GetComponent<Rigidbody2D>()->velocity().Length();
            worstSpeedError = std::max(worstSpeedError, std::fabs(speed - 40.0f) / 40.0f);
            Vec3 p = b->transform().position();
            stayedInside &= std::fabs(p.x) < w / 2 && std::fabs(p.y) < h / 2;
        }
    }
    EXPECT_LT(worstSpeedError, 0.001f);
    EXPECT_TRUE(stayedInside);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, BallInBox, ::testing::Values(1.0f, 3.0f));

// A pooled ball is left out of the steps while it is off, and stepped again once it is on:
// its body follows where code puts it, its object follows its body, and it keeps its speed.
TEST_F(EngineTest, ABallSwitchedOffAndOnAgainIsSteppedAgain) {
    Box(21.6f, 31.2f);
    auto* stays = Ball({-5, -10}, Rotate({40, 0}, 20));
    auto* pooled = Ball({5, -10}, Rotate({40, 0}, 70));
    RunGameSeconds(0.5);
    pooled->SetActive(false);
    const Vec3 parked = pooled->transform().position();
    auto* made = Ball({0, -10}, Rotate({40, 0}, 110));  // another ball made meanwhile
    RunGameSeconds(0.5);
    EXPECT_EQ(pooled->transform().position().x, parked.x);
    EXPECT_EQ(pooled->transform().position().y, parked.y);

    pooled->SetActive(true);
    eng->RunFrame();
    pooled->transform().SetPosition({0, 5});
    eng->RunFrame();
    const b2Vec2 body = pooled->GetComponent<Rigidbody2D>()->body()->GetPosition();
    EXPECT_NEAR(body.x, 0, 1.5f);  // moved there, then a step's flight at most
    EXPECT_NEAR(body.y, 5, 1.5f);
    EXPECT_EQ(pooled->transform().position().x, body.x);
    EXPECT_EQ(pooled->transform().position().y, body.y);
    RunGameSeconds(3);  // bounces on every wall
    for (auto* b : {stays, pooled, made})
        EXPECT_NEAR(b->GetComponent<Rigidbody2D>()->velocity().Length(), 40, 0.04f);
}

TEST_F(EngineTest, ANearlyHorizontalBallReachesTheFloor) {
    Box(21.6f, 31.2f);
    auto* log = GameObject::Find("Floor")->AddComponent<HitLog>();
    Ball({0, 10}, Rotate({40, 0}, 0.5f));
    double start = Time::time;
    while (log->hits.empty() && Time::time - start < 60.0) eng->RunFrame();
    EXPECT_FALSE(log->hits.empty());
}

TEST_F(EngineTest, PhysicsStepsFollowGameTime) {
    auto* ball = Ball({0, 0}, {6, 0});
    Time::timeScale = 0;
    eng->RunFrames(30);
    EXPECT_FLOAT_EQ(ball->transform().position().x, 0);
    Time::timeScale = 3;
    eng->RunFrames(20);  // a third of a second of real time is a second of game time
    EXPECT_NEAR(ball->transform().position().x, 6, 0.05);
}

// Every layer pair asks Box2D's contact filter exactly what the matrix says, for layers with
// a filter bit of their own and those that share one, before and after the matrix changes.
TEST_F(EngineTest, TheContactFilterFollowsTheLayerMatrixForEveryPair) {
    std::vector<b2Fixture*> fixtures;
    for (int layer = 0; layer < 32; ++layer) {
        auto* o = GameObject::Create("Box");
        o->SetLayer(layer);
        o->transform().SetPosition({layer * 3.0f, 0});
        presets::AddSolidBox(*o, {1, 1});
        fixtures.push_back(o->GetComponent<Collider2D>()->fixture());
    }
    b2ContactFilter* filter = eng->physics().world().GetContactManager().m_contactFilter;
    auto expectMatrix = [&](const char* when) {
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b)
                ASSERT_EQ(filter->ShouldCollide(fixtures[a], fixtures[b]),
                          !Physics2D::GetIgnoreLayerCollision(a, b))
                    << when << ": layers " << a << " and " << b;
    };
    expectMatrix("all meet");
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 300; ++i) Physics2D::IgnoreLayerCollision(next() >> 27, next() >> 27);
    expectMatrix("some ignored");
    for (int i = 0; i < 300; ++i) Physics2D::IgnoreLayerCollision(next() >> 27, next() >> 27, false);
    expectMatrix("some met again");
}

namespace {
void IgnoreBallsMidway(GameObject&) { Physics2D::IgnoreLayerCollision(kBallLayer, kBallLayer); }
void MeetBallsMidway(GameObject&) {
    Physics2D::IgnoreLayerCollision(kBallLayer, kBallLayer, false);
}
void MoveToLayer20Midway(GameObject& a) { a.SetLayer(20); }

struct MeetCase {
    const char* name;
    int layerA, layerB;
    std::vector<std::pair<int, int>> ignored;  // before the balls set off
    void (*midway)(GameObject& a);             // just before they touch, or nothing
    bool meet;
};
}  // namespace

// Two balls head for each other: they bounce back or pass through as the layers say, also
// when the matrix or a layer changes while Box2D already holds their (not yet touching) pair.
TEST_F(EngineTest, BallsMeetOrPassAsTheirLayersSay) {
    const std::vector<MeetCase> cases = {
        {"one layer, ignored", 9, 9, {{9, 9}}, nullptr, false},
        {"one layer, another pair ignored", 9, 9, {{9, 10}}, nullptr, true},
        {"own bits, ignored", 3, 14, {{14, 3}}, nullptr, false},
        {"shared bit, ignored", 20, 21, {{20, 21}}, nullptr, false},
        {"shared bit, a neighbour ignored", 20, 22, {{20, 21}}, nullptr, true},
        {"own and shared bit, ignored", 2, 31, {{2, 31}}, nullptr, false},
        {"own and shared bit, another ignored", 2, 31, {{2, 30}}, nullptr, true},
        {"ignored midway", 9, 9, {}, IgnoreBallsMidway, false},
        {"met again midway", 9, 9, {{9, 9}}, MeetBallsMidway, true},
        {"to an ignored layer midway", 9, 9, {{20, 9}}, MoveToLayer20Midway, false},
    };
    for (const MeetCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        for (auto [a, b] : c.ignored) Physics2D::IgnoreLayerCollision(a, b);
        auto* a = Ball({-3, 0}, {5, 0});
        auto* b = Ball({3, 0}, {-5, 0});
        a->SetLayer(c.layerA);
        b->SetLayer(c.layerB);
        auto* log = a->AddComponent<HitLog>();
        RunGameSeconds(0.5);  // 0.4 apart: closer than Box2D's fattened bounds
        ASSERT_TRUE(log->hits.empty());
        if (c.midway) c.midway(*a);
        RunGameSeconds(0.5);
        EXPECT_EQ(!log->hits.empty(), c.meet);
        EXPECT_EQ(a->transform().position().x > 0, !c.meet);
    }
}

namespace {
void SwitchCollider(GameObject& o, bool on) { o.GetComponent<Collider2D>()->SetEnabled(on); }
void SwitchObject(GameObject& o, bool on) { o.SetActive(on); }
void SwitchParent(GameObject& o, bool on) { o.parent()->SetActive(on); }
void LeaveOn(GameObject&, bool) {}
void MoveObject(GameObject& o) { o.transform().SetPosition({20, 30}); }
void MoveParent(GameObject& o) {
    o.parent()->transform().SetPosition({20 - 1, 30 - 2});
    o.parent()->transform().SetLocalRotation(90);  // the child's (2, -1) becomes (1, 2)
}
// The box lies on the board's origin (the holder at (-2, 1) on it, the box at (2, -1) on that).
void MoveGrandparent(GameObject& o) {
    o.parent()->parent()->transform().SetPosition({20, 30});
}

struct SwitchedOffCase {
    const char* name;
    void (*switchTo)(GameObject& o, bool on);
    void (*move)(GameObject& o);
};
}  // namespace

// A static box moved while it is off is, once on again, where its transform says, and not
// where it was: rays and balls find it there from the first step. So is one left on while
// it, its parent or theirs moves.
TEST_F(EngineTest, AStaticColliderMovedWhileOffIsWhereItsTransformSaysWhenOn) {
    const std::vector<SwitchedOffCase> cases = {
        {"collider off, object moved", SwitchCollider, MoveObject},
        {"object off, object moved", SwitchObject, MoveObject},
        {"parent off, parent moved", SwitchParent, MoveParent},
        {"collider off, parent moved", SwitchCollider, MoveParent},
        {"left on, object moved", LeaveOn, MoveObject},
        {"left on, parent moved", LeaveOn, MoveParent},
        {"left on, the parent's parent moved", LeaveOn, MoveGrandparent},
    };
    for (const SwitchedOffCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto* board = GameObject::Create("Board");
        auto* holder = GameObject::Create("Holder");
        holder->transform().SetParent(&board->transform());
        holder->transform().SetPosition({-2, 1});
        auto* box = Wall("Box", {0, 0}, {2, 2});
        box->transform().SetParent(&holder->transform());
        eng->RunFrames(2);
        c.switchTo(*box, false);
        eng->RunFrames(2);
        c.move(*box);
        eng->RunFrames(2);
        c.switchTo(*box, true);
        auto there = Physics2D::Raycast({20, 25}, {0, 1}, 10, LayerMask(kWallLayer));
        ASSERT_TRUE(there);
        EXPECT_EQ(&there->collider->gameObject(), box);
        EXPECT_NEAR(there->point.y, 29, 1e-4);
        EXPECT_FALSE(Physics2D::Raycast({0, -5}, {0, 1}, 10, LayerMask(kWallLayer)));
        auto* ball = Ball({20, 25}, {0, 10});
        RunGameSeconds(0.5);
        EXPECT_LT(ball->GetComponent<Rigidbody2D>()->velocity().y, 0);  // bounced off it
    }
}

namespace {
struct BareFixtureCase {
    const char* name;
    uint16_t categoryBits, maskBits;
    int16_t groupIndex;
    bool meet;
};
}  // namespace

// A fixture made on the b2World directly obeys no layers, only its own b2Filter, as Box2D's
// default filter reads it: a ball meets it or flies through.
TEST_F(EngineTest, AFixtureMadeOnTheWorldDirectlyMeetsBallsAsItsFilterSays) {
    const std::vector<BareFixtureCase> cases = {
        {"Box2D's defaults", 0x0001, 0xFFFF, 0, true},
        {"the ball's bit left out of its mask", 0x0001, 0xFFFF & ~(1u << kBallLayer), 0, false},
        {"a category the ball's layer does not meet", 1u << kBallLayer, 0xFFFF, 0, false},
        {"a group of its own", 0x0001, 0x0000, 5, false},
    };
    for (const BareFixtureCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Physics2D::IgnoreLayerCollision(kBallLayer, kBallLayer);
        b2BodyDef bd;
        bd.position.Set(0, 5);
        b2Body* body = eng->physics().world().CreateBody(&bd);
        b2PolygonShape shape;
        shape.SetAsBox(3, 0.5f);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.restitution = 1;
        fd.filter.categoryBits = c.categoryBits;
        fd.filter.maskBits = c.maskBits;
        fd.filter.groupIndex = c.groupIndex;
        body->CreateFixture(&fd);
        auto* ball = Ball({0, 0}, {0, 10});
        RunGameSeconds(1.0);
        EXPECT_EQ(ball->GetComponent<Rigidbody2D>()->velocity().y < 0, c.meet);
        EXPECT_EQ(ball->transform().position().y < 5, c.meet);
    }
}

namespace {
struct GrazeCase {
    const char* name;
    float clearance;  // between the ball and the block's side, along the whole path
    bool deflected;
};
}  // namespace

// A fast ball (a ball's width a step) flying up past a block's side: one that clears it flies
// on untouched, one that clips its corner turns away, however close the pass.
TEST_F(EngineTest, AFastBallGrazingABlockTurnsOnlyWhenItClipsIt) {
    const std::vector<GrazeCase> cases = {
        {"well clear", 0.5f, false},
        {"just clear", 0.03f, false},
        {"clipping the corner", -0.1f, true},
    };
    const float radius = 0.3f;
    for (const GrazeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Wall("Block", {0, 5}, {2, 2});
        const float x = 1 + radius + c.clearance;
        auto* ball = Ball({x, -5}, {0, 36}, radius);
        RunGameSeconds(0.5);
        Vec2 v = ball->GetComponent<Rigidbody2D>()->velocity();
        EXPECT_EQ(v.x > 1e-3f, c.deflected) << "velocity " << v.x << ", " << v.y;
        if (!c.deflected) {
            EXPECT_FLOAT_EQ(ball->transform().position().x, x);
        }
    }
}
