#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "tests/game/play/PlaySceneFixture.h"

using game::Block;

namespace {
// A level whose opening rows put these rows on the board (the first level row becomes row 4).
std::vector<LevelRow> Board(std::initializer_list<std::pair<int, LevelRow>> rowsByBoardRow) {
    std::vector<LevelRow> rows(9, EmptyRow());
    for (const auto& [y, row] : rowsByBoardRow) rows[y - 4] = row;
    return rows;
}

engine::Collision2D HitBy(engine::GameObject& ball) {
    engine::Collision2D c;
    c.gameObject = &ball;
    return c;
}
}  // namespace

TEST_F(PlaySceneTest, TintFollowsTheHitPointBands) {
    Open(Board({{4, Row({{1, 5}})}}), 10);
    Block* b = At(0, 4);
    ASSERT_NE(b, nullptr);
    struct Case {
        int hp, band;
    } cases[] = {{1, 0},  {15, 0},  {16, 1},  {35, 1}, {36, 2}, {56, 3}, {76, 4},
                 {96, 5}, {115, 5}, {116, 5}, {0, 5},  {20, 1}, {-3, 1}};
    for (const Case& c : cases) {
        b->block_CurrentHP = c.hp;
        b->UpdateBlockHP();
        EXPECT_EQ(b->CurrentColorIndex(), c.band) << "hp " << c.hp;
    }
    engine::Color band1 = b->spriteRenderer->GetColor();
    b->block_CurrentHP = 30;  // same band: no re-tint
    b->spriteRenderer->SetColor(engine::Color::Black());
    b->UpdateBlockHP();
    EXPECT_EQ(b->spriteRenderer->GetColor(), engine::Color::Black());
    b->block_CurrentHP = 40;
    b->UpdateBlockHP();
    EXPECT_NE(b->spriteRenderer->GetColor(), band1);
}

TEST_F(PlaySceneTest, ABallTakesExactlyItsDamagePerContact) {
    // One ball straight up into the block above the launch point, then down to the floor.
    Open(Board({{4, Row({{}, {}, {}, {}, {1, 100}})}}), 1);
    AimAndRelease(90);
    ASSERT_TRUE(RunUntilReady());
    ASSERT_NE(At(4, 3), nullptr);
    EXPECT_EQ(Hp(4, 3), 99);

    Informations::TotalGold = 100;
    manager->PowerUpBought();  // one ball: damage 2
    EXPECT_EQ(Informations::TotalGold, 0);
    AimAndRelease(90);
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(Hp(4, 2), 97);
    // The power-up does not carry over.
    EXPECT_EQ(manager->VisualBall->GetComponent<game::Ball>()->ball_CurrentDamage, 1);
}

TEST_F(PlaySceneTest, ABlockIsDestroyedOnceWhateverReachesItLate) {
    Open(Board({{4, Row({{1, 2}, {1, 2}})}}), 10);
    Block* b = At(0, 4);
    engine::GameObject* ball = pools->GetBallFromPool();
    size_t idle = pools->IdleBlocks();
    // Two balls in one physics step, then a laser sweep reaching it in the same dispatch.
    b->OnCollisionEnter2D(HitBy(*ball));
    b->OnCollisionEnter2D(HitBy(*ball));
    EXPECT_EQ(At(0, 4), nullptr);
    EXPECT_FALSE(b->OnBoard());
    b->OnCollisionEnter2D(HitBy(*ball));
    b->TakeDamage(1, true);
    b->Explode();
    EXPECT_EQ(b->block_CurrentHP, 0);
    RunGameSeconds(0.7);
    EXPECT_EQ(pools->IdleBlocks(), idle + 1);
    EXPECT_FALSE(b->gameObject().activeSelf());
    // Its neighbour is untouched and the pool hands the object out once.
    EXPECT_EQ(Hp(1, 4), 2);
    engine::GameObject* first = pools->GetBlockFromPool();
    for (size_t i = 1; i < idle + 1; ++i) EXPECT_NE(pools->GetBlockFromPool(), first);
}

TEST_F(PlaySceneTest, OnlyBallsDamageBlocksAndLasersHaveNoHitPoints) {
    Open(Board({{4, Row({{1, 5}, {2, 0}})}}), 10);
    engine::GameObject* other = engine::GameObject::Create("NotABall");
    At(0, 4)->OnCollisionEnter2D(HitBy(*other));
    EXPECT_EQ(Hp(0, 4), 5);
    Block* laser = At(1, 4);
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(laser->BlockType, 2);
    laser->TakeDamage(50);
    EXPECT_EQ(At(1, 4), laser);
}

TEST_F(PlaySceneTest, ExplosivesClearTheirPatternAndChain) {
    struct Case {
        int kind;  // 5 cross, 6 row, 7 column
        std::vector<std::pair<int, int>> cleared, kept;
    } cases[] = {
        {5, {{4, 6}, {0, 6}, {8, 6}, {4, 4}, {4, 12}}, {{0, 4}, {8, 12}}},
        {6, {{4, 6}, {0, 6}, {8, 6}}, {{4, 4}, {4, 12}, {0, 4}}},
        {7, {{4, 6}, {4, 4}, {4, 12}}, {{0, 6}, {8, 6}, {0, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TearDown();
        SetUp();
        LevelRow full{};
        for (int x = 0; x < 9; ++x) full[x] = {1, 500};
        auto rows = Board({{4, full}, {6, full}, {12, full}});
        rows[6 - 4][4] = {c.kind, 3};
        Open(rows, 10);
        engine::GameObject* ball = pools->GetBallFromPool();
        ball->GetComponent<game::Ball>()->ball_CurrentDamage = 5;
        At(4, 6)->OnCollisionEnter2D(HitBy(*ball));
        for (auto [x, y] : c.cleared) EXPECT_EQ(At(x, y), nullptr) << x << "," << y;
        for (auto [x, y] : c.kept) EXPECT_EQ(Hp(x, y), 500) << x << "," << y;
    }
}

TEST_F(PlaySceneTest, ExplosivesInEachOthersPatternBothGoOffOnce) {
    // A row explosive and a column explosive in one row; a column laser stays standing.
    Open(Board({{5, Row({{}, {}, {4, 0}})},
                {6, Row({{6, 9}, {1, 40}, {7, 9}, {1, 40}})},
                {9, Row({{}, {}, {1, 70}})}}),
         10);
    size_t idle = pools->IdleBlocks();
    At(0, 6)->TakeDamage(9);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(x, 6), nullptr);
    EXPECT_EQ(At(2, 9), nullptr);  // swept by the column explosive
    ASSERT_NE(At(2, 5), nullptr);
    EXPECT_EQ(At(2, 5)->BlockType, 2);
    RunGameSeconds(0.7);
    EXPECT_EQ(pools->IdleBlocks(), idle + 5);
}

TEST_F(PlaySceneTest, ALaserFiresPerPassageAndLeavesAtTheNextAdvance) {
    // A cross laser at (4, 6); blocks in its row and column and one outside.
    Open(Board({{6, Row({{1, 50}, {}, {}, {}, {2, 0}})},
                {10, Row({{}, {}, {}, {}, {1, 50}, {3, 0}})},
                {11, Row({{8, 0}, {1, 50}})}}),
         10);
    Block* laser = At(4, 6);
    Block* idleLaser = At(5, 10);
    engine::GameObject* ball = pools->GetBallFromPool();
    auto* circle = ball->GetComponent<engine::CircleCollider2D>();
    for (int i = 0; i < 3; ++i) laser->OnTriggerEnter2D(*circle);
    EXPECT_EQ(Hp(0, 6), 47);
    EXPECT_EQ(Hp(4, 10), 47);
    EXPECT_EQ(Hp(1, 11), 50);
    EXPECT_TRUE(laser->laser_Touched);
    size_t idle = pools->IdleLasers();
    pools->ReturnBallToThePool(ball);
    manager->StartNextRound();
    EXPECT_EQ(At(4, 5), nullptr);
    EXPECT_EQ(pools->IdleLasers(), idle + 1);
    EXPECT_EQ(At(5, 9), idleLaser);  // never fired: moved down
}

TEST_F(PlaySceneTest, ALaserInTheBottomRowLeavesAtTheNextAdvance) {
    // A laser reaches row 0; a block follows it down into that cell.
    Open(Board({{4, Row({{3, 0}})}, {5, Row({{1, 80}, {}, {}, {}, {}, {}, {}, {}, {1, 80}})}}), 10);
    Block* laser = At(0, 4);
    for (int i = 0; i < 4; ++i) manager->StartNextRound();
    ASSERT_EQ(At(0, 0), laser);
    EXPECT_FALSE(manager->LevelEnded());
    manager->StartNextRound();  // the laser goes; the block takes row 0: the level is lost
    EXPECT_FALSE(laser->OnBoard());
    EXPECT_FALSE(laser->gameObject().activeSelf());
    ASSERT_NE(At(0, 0), nullptr);
    EXPECT_EQ(At(0, 0)->BlockType, 1);
    EXPECT_TRUE(manager->LevelEnded());
    EXPECT_FALSE(manager->LevelWon());
}

TEST_F(PlaySceneTest, BlockNumbersStandOutOnEveryBand) {
    Open(Board({{4, Row({{1, 5}})}}), 10);
    Block* b = At(0, 4);
    ASSERT_NE(b, nullptr);
    // Every band of the board is a bright neon: the number is dark on each of them.
    for (int hp : {1, 16, 36, 56, 76, 96}) {
        b->block_CurrentHP = hp;
        b->UpdateBlockHP();
        EXPECT_EQ(b->gameObject().GetComponentInChildren<engine::TextMesh>()->color,
                  Block::DarkNumber)
            << "hp " << hp;
    }
    struct Case {
        engine::Color face;
        bool dark;
    } cases[] = {
        {engine::Color::FromBytes(255, 232, 40), true},  // yellow
        {engine::Color::FromBytes(0, 229, 255), true},   // cyan
        {engine::Color::FromBytes(30, 20, 90), false},   // deep violet
        {engine::Color::FromBytes(0, 0, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Block::ReadableOn(c.face) == Block::DarkNumber, c.dark)
            << c.face.r << "," << c.face.g << "," << c.face.b;
}
