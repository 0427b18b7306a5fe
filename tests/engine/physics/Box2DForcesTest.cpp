// A step clears the forces applied before it, on every body: the built library skips that
// walk when none was applied, which must not keep a force for a later step.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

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

TEST(Box2DForcesTest, AForceActsForOneStepOnlyOnAnEnabledOrDisabledBody) {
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
