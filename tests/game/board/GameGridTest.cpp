/*
 * Checks the board grid's arithmetic between cells and world positions, its bounds handling, and
 * the text objects it creates. The plain tests need only a grid, while the text tests run on the
 * engine fixture because they create game objects. Both directions of the conversion are checked
 * against each other, so a change to the origin or rounding in one must be matched in the other.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "game/board/GameGrid.h"
#include "tests/engine/EngineFixture.h"

using engine::Vec3;
using game::GameGrid;

TEST(GameGrid, CentresAndCornersFollowTheOrigin) {
    GameGrid grid(9, 13, 2.4f, {-3, 5, 1});
    Vec3 c00 = grid.GetWorldPositionCentered(0, 0);
    EXPECT_FLOAT_EQ(c00.x, -3 + 1.2f);
    EXPECT_FLOAT_EQ(c00.y, 5 + 1.2f);
    EXPECT_FLOAT_EQ(c00.z, 1);
    // A centre is origin plus (index + 0.5) times the cell size: 8.5 * 2.4 = 20.4 across and 12.5
    // * 2.4 = 30 up.
    Vec3 c812 = grid.GetWorldPositionCentered(8, 12);
    EXPECT_NEAR(c812.x, -3 + 20.4f, 1e-4);
    EXPECT_NEAR(c812.y, 5 + 30.0f, 1e-4);
    Vec3 corner = grid.GetWorldPosition(2, 3);
    EXPECT_NEAR(corner.x, -3 + 4.8f, 1e-5);
    EXPECT_NEAR(corner.y, 5 + 7.2f, 1e-5);
}

TEST(GameGrid, WorldToCellRoundsDown) {
    GameGrid grid(9, 13, 2.4f, {0, 0, 0});
    struct Case {
        Vec3 p;
        int x, y;
    } cases[] = {{{2.4f, 0, 0}, 1, 0},
                 {{-0.1f, 0, 0}, -1, 0},
                 {{0, -0.1f, 0}, 0, -1},
                 {{21.7f, 31.3f, 0}, 9, 13}};
    for (const Case& c : cases) {
        int x, y;
        grid.GetXY(c.p, x, y);
        EXPECT_EQ(x, c.x) << c.p.x;
        EXPECT_EQ(y, c.y) << c.p.y;
    }
    // Each cell's centre must map back to that same cell.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 13; ++y) {
            int gx, gy;
            grid.GetXY(grid.GetWorldPositionCentered(x, y), gx, gy);
            EXPECT_EQ(gx, x);
            EXPECT_EQ(gy, y);
        }
}

TEST(GameGrid, ValuesOutsideTheBoardAreIgnoredAndReadAsZero) {
    GameGrid grid(9, 13, 2.4f, {0, 0, 0});
    grid.SetValue(3, 4, 7);
    grid.SetValue(grid.GetWorldPositionCentered(8, 12), 5);
    EXPECT_EQ(grid.GetValue(3, 4), 7);
    EXPECT_EQ(grid.GetValue(grid.GetWorldPositionCentered(8, 12)), 5);
    // Each pair lies one step past a different edge: left, right, top and bottom.
    for (auto [x, y] : {std::pair{-1, 0}, {9, 0}, {0, 13}, {0, -1}}) {
        grid.SetValue(x, y, 9);
        EXPECT_EQ(grid.GetValue(x, y), 0);
    }
    int sum = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 13; ++y) sum += grid.GetValue(x, y);
    // Only the 7 and the 5 may be on the board. A rejected 9 that landed in some other cell would
    // raise this sum.
    EXPECT_EQ(sum, 12);
}

TEST_F(EngineTest, WorldTextStandsRelativeToItsParentAndCarriesItsLook) {
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    parent->transform().SetPosition({5, -3, 0});
    engine::TextMesh* text = game::GameGrid::CreateWorldText(
        &parent->transform(), "hello", {1, 2, 0}, 30, {1, 0, 0, 1}, engine::TextAnchor::UpperLeft,
        engine::TextAlignment::Right, 7);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->gameObject().name(), "World_Text");
    EXPECT_EQ(text->gameObject().parent(), parent);
    // The offset is added to the parent's position: 5 + 1 = 6 and -3 + 2 = -1.
    EXPECT_EQ(text->transform().position(), (engine::Vec3{6, -1, 0}));
    EXPECT_EQ(text->text(), "hello");
    EXPECT_EQ(text->fontSize, 30);
    EXPECT_EQ(text->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(text->anchor, engine::TextAnchor::UpperLeft);
    EXPECT_EQ(text->alignment, engine::TextAlignment::Right);
    EXPECT_EQ(text->sortingOrder, 7);
}

TEST_F(EngineTest, TheCellOverlayLabelsEveryCellWithItsCoordinates) {
    game::GameGrid grid(9, 13, 2.4f, {-10.8f, -12.2f, 0});
    engine::GameObject* parent = engine::GameObject::Create("CellLabels");
    // The parent stands off the origin so that labels placed without regard to it would show up in
    // the wrong cells.
    parent->transform().SetPosition({1, 1, 0});
    grid.LabelCells(&parent->transform(), 40);
    const auto& labels = parent->transform().children();
    ASSERT_EQ(labels.size(), 9u * 13u);
    for (engine::Transform* t : labels) {
        auto* mesh = t->gameObject().GetComponent<engine::TextMesh>();
        ASSERT_NE(mesh, nullptr);
        int x = -1, y = -1;
        // A result of 2 means both coordinates were read from the label.
        ASSERT_EQ(std::sscanf(mesh->text().c_str(), "%d,%d", &x, &y), 2) << mesh->text();
        int cx = -1, cy = -1;
        grid.GetXY(t->position(), cx, cy);
        EXPECT_EQ(cx, x) << mesh->text();
        EXPECT_EQ(cy, y) << mesh->text();
    }
}
