// Box2D built from source leaves pairs whose filter bits cannot meet out of its broad phase
// (tools/box2d-patches/pair-bits.diff). The same bodies stepped with and without that must
// make the same contacts in the same order and end in the same places, bit for bit.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Box2D's own filter; counts the pairs it is asked about whose bits do not meet and which
// have no group (a group can overrule the bits, so grouped pairs are always asked about).
class CountingFilter : public b2ContactFilter {
  public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const b2Filter& fa = a->GetFilterData();
        const b2Filter& fb = b->GetFilterData();
        bool grouped = fa.groupIndex != 0 || fb.groupIndex != 0;
        if (counting && !grouped &&
            (!(fa.maskBits & fb.categoryBits) || !(fb.maskBits & fa.categoryBits)))
            ++unmatchedAsked;
        return b2ContactFilter::ShouldCollide(a, b);
    }
    // Off once filters change: Box2D then asks again about the contacts already made.
    bool counting = true;
    int unmatchedAsked = 0;
};

class ContactLog : public b2ContactListener {
  public:
    void BeginContact(b2Contact* c) override {
        begun.emplace_back(c->GetFixtureA()->GetUserData().pointer,
                           c->GetFixtureB()->GetUserData().pointer);
    }
    std::vector<std::pair<uintptr_t, uintptr_t>> begun;
};

// Balls in four kinds: passing through each other, meeting everything, a positive group that
// meets itself against its masks, a negative group that never meets itself.
b2Filter BallFilter(int i) {
    struct Kind {
        uint16_t categoryBits, maskBits;
        int16_t groupIndex;
    };
    static const Kind kKinds[] = {{0x0002, 0xFFFF & ~0x0002, 0},
                                  {0x0004, 0xFFFF, 0},
                                  {0x0008, 0x0001, 3},
                                  {0x0004, 0xFFFF, -2}};
    const Kind& k = kKinds[i % 4];
    b2Filter f;
    f.categoryBits = k.categoryBits;
    f.maskBits = k.maskBits;
    f.groupIndex = k.groupIndex;
    return f;
}

struct Scene {
    b2World world{b2Vec2(0, 0)};
    ContactLog log;
    std::vector<b2Body*> balls;

    Scene() {
        world.SetContactListener(&log);
        uintptr_t id = 1;
        auto box = [&](float x, float y, float hw, float hh) {
            b2BodyDef bd;
            bd.position.Set(x, y);
            b2PolygonShape s;
            s.SetAsBox(hw, hh);
            b2FixtureDef fd;
            fd.shape = &s;
            fd.restitution = 1;
            fd.restitutionThreshold = 0;
            fd.friction = 0;
            fd.userData.pointer = id++;
            world.CreateBody(&bd)->CreateFixture(&fd);
        };
        box(-11, 0, 1, 17);
        box(11, 0, 1, 17);
        box(0, 16, 12, 1);
        box(0, -16, 12, 1);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) box(-8.0f + 2.2f * x, 1.0f + 2.2f * y, 0.6f, 0.6f);
        for (int i = 0; i < 48; ++i) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.bullet = i % 3 != 0;
            bd.fixedRotation = true;
            bd.position.Set(-9.0f + 0.37f * i, -12.0f + 0.11f * (i % 7));
            b2Body* body = world.CreateBody(&bd);
            b2CircleShape s;
            s.m_radius = 0.3f;
            b2FixtureDef fd;
            fd.shape = &s;
            fd.restitution = 1;
            fd.restitutionThreshold = 0;
            fd.friction = 0;
            fd.density = 1;
            fd.filter = BallFilter(i);
            fd.userData.pointer = id++;
            body->CreateFixture(&fd);
            float angle = 0.2f + 0.057f * i;
            body->SetLinearVelocity({30 * std::cos(angle), 30 * std::sin(angle)});
            balls.push_back(body);
        }
    }

    // Two seconds; halfway, some balls change what they meet and others refilter unchanged.
    void Run(CountingFilter* filter = nullptr) {
        if (filter) world.SetContactFilter(filter);
        for (int step = 0; step < 120; ++step) {
            if (step == 60) {
                if (filter) filter->counting = false;
                for (size_t i = 0; i < balls.size(); i += 5) {
                    b2Fixture* f = balls[i]->GetFixtureList();
                    b2Filter filter = f->GetFilterData();
                    filter.maskBits = i % 2 ? 0xFFFF : 0x0001;
                    filter.groupIndex = 0;
                    f->SetFilterData(filter);
                }
                for (size_t i = 2; i < balls.size(); i += 7) balls[i]->GetFixtureList()->Refilter();
            }
            world.Step(1.0f / 60.0f, 8, 3);
        }
    }
};

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectSameGames(const Scene& expected, const Scene& actual) {
    EXPECT_EQ(expected.log.begun, actual.log.begun);
    ASSERT_EQ(expected.balls.size(), actual.balls.size());
    for (size_t i = 0; i < expected.balls.size(); ++i) {
        b2Vec2 p = expected.balls[i]->GetPosition(), q = actual.balls[i]->GetPosition();
        b2Vec2 v = expected.balls[i]->GetLinearVelocity(), w = actual.balls[i]->GetLinearVelocity();
        EXPECT_TRUE(SameBits(p.x, q.x) && SameBits(p.y, q.y) && SameBits(v.x, w.x) &&
                    SameBits(v.y, w.y))
            << "ball " << i;
    }
}

}  // namespace

TEST(PhysicsBroadPhaseTest, SkippingPairsWhoseBitsCannotMeetPlaysTheSameGame) {
#ifndef B2_BROAD_PHASE_MATCHES_BITS
    GTEST_SKIP() << "the system's Box2D asks the filter about every pair";
#else
    Scene asking;  // a filter that does not say it follows the bits: asked about every pair
    CountingFilter askingFilter;
    asking.Run(&askingFilter);
    ASSERT_GT(askingFilter.unmatchedAsked, 0) << "the scene has no pairs to skip";
    ASSERT_FALSE(asking.log.begun.empty());

    Scene skipping;
    CountingFilter skippingFilter;
    skippingFilter.rejectsUnmatchedBits = true;
    skipping.Run(&skippingFilter);
    EXPECT_EQ(skippingFilter.unmatchedAsked, 0);
    ExpectSameGames(asking, skipping);

    Scene plain;  // Box2D's default filter skips them too
    plain.Run();
    ExpectSameGames(asking, plain);
#endif
}

namespace {

// The proxies a query reports, in its order.
struct Reported {
    bool QueryCallback(int32 id) {
        ids.push_back(id);
        return true;
    }
    std::vector<int32> ids;
};

}  // namespace

// Contacts are made in the order the queries find their pairs, so the matching query must
// report exactly the proxies of the plain one whose bits meet, in the plain one's order.
TEST(PhysicsBroadPhaseTest, TheMatchingQueryReportsThePlainOnesMatchesInItsOrder) {
#ifndef B2_BROAD_PHASE_MATCHES_BITS
    GTEST_SKIP() << "the system's Box2D has no matching query";
#else
    uint32_t seed = 12345;
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    const uint16 kinds[][2] = {{0x1, 0x6}, {0x2, 0x1}, {0x4, 0x3}, {0x8, 0x8}};
    auto box = [&](float size) {
        b2AABB a;
        a.lowerBound.Set(next(0, 40), next(0, 60));
        a.upperBound = a.lowerBound + b2Vec2(next(0.1f, size), next(0.1f, size));
        return a;
    };

    b2DynamicTree tree;
    std::vector<int32> proxies;
    for (int i = 0; i < 300; ++i) {
        const int32 id = tree.CreateProxy(box(3), nullptr);
        const auto& k = kinds[i % 4];
        tree.SetProxyBits(id, k[0], k[1]);
        proxies.push_back(id);
    }
    // Moves reshape the tree as a step's do; the tree's boxes are fat ones from here on.
    for (int round = 0; round < 3; ++round)
        for (size_t i = round; i < proxies.size(); i += 3)
            tree.MoveProxy(proxies[i], box(2), b2Vec2(next(-2, 2), next(-2, 2)));

    int compared = 0;
    for (int q = 0; q < 200; ++q) {
        const b2AABB area = box(12);
        const auto& k = kinds[q % 4];
        Reported plain, matching;
        tree.Query(&plain, area);
        tree.QueryMatching(&matching, area, k[0], k[1]);
        std::vector<int32> expected;
        for (int32 id : plain.ids)
            if ((tree.GetCategoryBits(id) & k[1]) && (tree.GetMaskBits(id) & k[0]))
                expected.push_back(id);
        ASSERT_EQ(expected, matching.ids) << "query " << q;
        compared += expected.size() > 1;
    }
    EXPECT_GT(compared, 100) << "too few queries with an order to keep";
#endif
}
