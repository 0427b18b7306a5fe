// What the built library does with less work must come out as Box2D's own would.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

b2Body* FreeBody(b2World& world, float x) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(x, 0);
    b2Body* body = world.CreateBody(&def);
    b2CircleShape shape;
    shape.m_radius = 0.5f;
    body->CreateFixture(&shape, 1.0f);
    return body;
}

}  // namespace

// A step clears the forces applied before it, on every body: the built library skips that
// walk when none was applied, which must not keep a force for a later step.
TEST(Box2DPatchesTest, AForceActsForOneStepOnlyOnAnEnabledOrDisabledBody) {
    b2World world({0, 0});
    b2Body* pushed = FreeBody(world, 0);
    b2Body* pooled = FreeBody(world, 10);
    const float dt = 1.0f / 60.0f;

    pushed->ApplyForceToCenter({60, 0}, true);
    pushed->ApplyTorque(5, true);
    world.Step(dt, 8, 3);
    const b2Vec2 v = pushed->GetLinearVelocity();
    const float w = pushed->GetAngularVelocity();
    EXPECT_GT(v.x, 0);
    EXPECT_GT(w, 0);
    world.Step(dt, 8, 3);  // nothing applied since: the speeds hold
    EXPECT_EQ(v.x, pushed->GetLinearVelocity().x);
    EXPECT_EQ(w, pushed->GetAngularVelocity());

    // A force on a switched-off body goes with the step it waited through.
    pooled->SetEnabled(false);
    pooled->ApplyForce({60, 0}, pooled->GetWorldCenter() + b2Vec2(0, 1), true);
    world.Step(dt, 8, 3);
    pooled->SetEnabled(true);
    world.Step(dt, 8, 3);
    EXPECT_EQ(0, pooled->GetLinearVelocity().x);
    EXPECT_EQ(0, pooled->GetAngularVelocity());
}

// A zero angle is turned without sinf and cosf: the same bits, the sign of the zero too.
TEST(Box2DPatchesTest, AZeroAngleTurnsAsItsSineAndCosineWould) {
    for (volatile float angle : {0.0f, -0.0f}) {
        const float s = std::sin(static_cast<float>(angle)),
                    c = std::cos(static_cast<float>(angle));
        for (const b2Rot& q : {b2Rot(angle), [&] {
                                   b2Rot r(1.0f);
                                   r.Set(angle);
                                   return r;
                               }()}) {
            EXPECT_EQ(0, std::memcmp(&q.s, &s, sizeof s)) << q.s << " for " << angle;
            EXPECT_EQ(0, std::memcmp(&q.c, &c, sizeof c)) << q.c << " for " << angle;
        }
    }
}
