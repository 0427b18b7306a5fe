/*
 * Checks where layout groups put their children, how the canvas scales with the window, and which
 * size a rectangle reports while its object carries a canvas. The layout tests add children to a
 * group at a known place, force a rebuild and compare world rectangles, given as left, bottom,
 * width and height with y pointing up. CanvasScaleTest starts the engine at several window sizes,
 * runs a frame and also reads pixels, whose rows count down from the top.
 */
#include "engine/render/Window.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/render/OffscreenTest.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;

namespace {
class LayoutTest : public UITest {
  protected:
    // A 400 x 500 group whose top-left corner is at canvas (100, 1800).
    GameObject* Group() {
        Canvas* c = UIFactory::CreateCanvas("C");
        GameObject* g = UIFactory::Object("Group", &c->gameObject(), {400, 500});
        auto* rt = g->GetComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        // With the pivot at the top left, a group that changes height keeps its top at 1800 and
        // moves only its bottom edge.
        rt->pivot = {0, 1};
        rt->SetAnchoredPosition({100, 1800});
        return g;
    }
    RectTransform* Child(GameObject* g, Vec2 size) {
        return UIFactory::Object("Child", g, size)->GetComponent<RectTransform>();
    }
};
}  // namespace

TEST_F(LayoutTest, GroupsPlaceTheirChildrenAtOnceOnAnImmediateRebuild) {
    GameObject* g = Group();
    auto* v = g->AddComponent<VerticalLayoutGroup>();
    // Left, right, top, bottom: the group covers x 100..500 and y 1300..1800, which leaves
    // 110..480 by 1340..1770 for children.
    v->padding = {10, 20, 30, 40};
    v->spacing = 5;
    RectTransform* a = Child(g, {200, 100});
    RectTransform* hidden = Child(g, {200, 999});
    RectTransform* b = Child(g, {100, 50});
    // Its height of 999 would show in the sums below if inactive children took up room.
    hidden->gameObject().SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*g->GetComponent<RectTransform>());
    EXPECT_EQ(a->worldRect(), Rect(110, 1800 - 30 - 100, 200, 100));
    EXPECT_EQ(b->worldRect(), Rect(110, 1800 - 30 - 100 - 5 - 50, 100, 50));

    v->childAlignment = TextAnchor::LowerRight;
    v->controlChildWidth = true;  // stretched across the padded width
    LayoutRebuilder::ForceRebuildLayoutImmediate(*g->GetComponent<RectTransform>());
    // Lower alignment moves the block but keeps the order: the last child, b, rests on the bottom
    // padding at 1340 and a sits above it at 1395.
    EXPECT_EQ(b->worldRect(), Rect(110, 1300 + 40, 370, 50));
    EXPECT_EQ(a->worldRect(), Rect(110, 1300 + 40 + 50 + 5, 370, 100));

    v->fitContentHeight = true;  // the group's own height follows its children
    LayoutRebuilder::ForceRebuildLayoutImmediate(*g->GetComponent<RectTransform>());
    EXPECT_FLOAT_EQ(g->GetComponent<RectTransform>()->rect().height, 30 + 100 + 5 + 50 + 40);
}

TEST_F(LayoutTest, HorizontalAndGridGroupsLineChildrenUp) {
    GameObject* g = Group();
    auto* h = g->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 10;
    h->childAlignment = TextAnchor::MiddleCenter;
    h->controlChildHeight = true;
    RectTransform* a = Child(g, {100, 10});
    RectTransform* b = Child(g, {60, 10});
    LayoutRebuilder::ForceRebuildLayoutImmediate(*g->GetComponent<RectTransform>());
    // The row is 100 + 10 + 60 = 170 wide, so half of the spare 230 goes on each side: left is 215
    // and b starts at 325.
    float left = 100 + (400 - 170) / 2.0f;
    EXPECT_EQ(a->worldRect(), Rect(left, 1300, 100, 500));
    EXPECT_EQ(b->worldRect(), Rect(left + 110, 1300, 60, 500));

    GameObject* g2 = Group();
    auto* grid = g2->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 20};
    grid->constraintCount = 3;
    grid->padding = {5, 0, 7, 3};
    grid->fitContentHeight = true;
    std::vector<RectTransform*> cells;
    // Seven cells in three columns need three rows; their own 1 x 1 size gives way to cellSize.
    for (int i = 0; i < 7; ++i) cells.push_back(Child(g2, {1, 1}));
    LayoutRebuilder::ForceRebuildLayoutImmediate(*g2->GetComponent<RectTransform>());
    EXPECT_EQ(grid->columns(), 3);
    EXPECT_EQ(cells[0]->worldRect(), Rect(105, 1800 - 7 - 50, 100, 50));
    // Index 4 is row 1, column 1: one step of 100 + 10 to the right and one of 50 + 20 down.
    EXPECT_EQ(cells[4]->worldRect(), Rect(215, 1800 - 7 - 50 - 70, 100, 50));
    EXPECT_EQ(cells[6]->worldRect(), Rect(105, 1800 - 7 - 50 - 140, 100, 50));
    EXPECT_FLOAT_EQ(g2->GetComponent<RectTransform>()->rect().height, 7 + 3 * 50 + 2 * 20 + 3);
}

// The canvas scales by the content width; the letterbox keeps bars outside it.
class CanvasScaleTest : public OffscreenTest {};

TEST_F(CanvasScaleTest, TheCanvasFitsEveryWindowShape) {
    struct Case {
        int w, h;
        // Content sizes are in pixels, canvasH in canvas units, where the width stays 1080. For
        // 1200 x 1600 the bars are (1200 - 900) / 2 = 150 and the height is 1600 * 1080 / 900 =
        // 1920.
        int contentX, contentW, contentH;
        float canvasH;
    } cases[] = {
        {540, 960, 0, 540, 960, 1920},
        {1080, 2400, 0, 1080, 2400, 2400},
        {1200, 1600, 150, 900, 1600, 1920},  // too wide: bars at the sides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Start(c.w, c.h);
        Canvas* canvas = UIFactory::CreateCanvas("C");
        Image* bg = UIFactory::CreateImage(&canvas->gameObject(), "Bg", nullptr, {1, 0, 0, 1});
        bg->GetComponent<RectTransform>()->Stretch(0, 0, 0, 0);
        Image* corner = UIFactory::CreateImage(&canvas->gameObject(), "Corner", nullptr,
                                               {0, 0, 1, 1}, {108, 108});
        auto* crt = corner->GetComponent<RectTransform>();
        crt->SetAnchors({1, 1}, {1, 1});
        crt->pivot = {1, 1};
        eng->RunFrame();

        EXPECT_EQ(eng->window()->contentX(), c.contentX);
        EXPECT_FLOAT_EQ(Canvas::scaleFactor(), c.contentW / 1080.0f);
        EXPECT_NEAR(canvas->size().x, 1080, 1e-3);
        EXPECT_NEAR(canvas->size().y, c.canvasH, 1e-2);
        Rect full = bg->GetComponent<RectTransform>()->worldRect();
        EXPECT_NEAR(full.height, c.canvasH, 1e-2);
        // Screen points start at the content's own corner, so contentX is not added even when
        // there are bars.
        Vec2 top = Canvas::ScreenToCanvas(
            {static_cast<float>(c.contentW), static_cast<float>(c.contentH)});
        EXPECT_NEAR(top.x, 1080, 1e-3);
        EXPECT_NEAR(top.y, c.canvasH, 1e-2);

        int corner_px = static_cast<int>(108 * Canvas::scaleFactor());
        EXPECT_PIXEL(c.contentX + c.contentW / 2, c.contentH / 2, 255, 0, 0);
        EXPECT_PIXEL(c.contentX + 1, c.contentH - 2, 255, 0, 0);
        EXPECT_PIXEL(c.contentX + c.contentW - 2, 1, 0, 0, 255);
        EXPECT_PIXEL(c.contentX + c.contentW - corner_px - 2, 1, 255, 0, 0);
        if (c.contentX > 0) {
            EXPECT_PIXEL(c.contentX - 2, c.contentH / 2, 0, 0, 0);
            EXPECT_PIXEL(c.contentX + c.contentW + 2, c.contentH / 2, 0, 0, 0);
        }
    }
}

TEST_F(LayoutTest, ARectangleBecomesTheCanvasWhileACanvasIsOnItsObject) {
    GameObject* root = UIFactory::Object("Root", nullptr, {300, 200});
    auto* rt = root->GetComponent<RectTransform>();
    GameObject* inner = UIFactory::Object("Inner", root, {50, 40});
    auto* innerRt = inner->GetComponent<RectTransform>();
    EXPECT_EQ(rt->size(), (Vec2{300, 200}));

    Canvas* canvas = root->AddComponent<Canvas>();
    EXPECT_EQ(rt->size(), Canvas::canvasSize());
    inner->AddComponent<Canvas>();  // nested: stays its own size
    EXPECT_EQ(innerRt->size(), (Vec2{50, 40}));

    Component::Destroy(canvas);
    eng->RunFrame();
    // The canvas only overrides the size while it is there: the rectangle's own 300 x 200 comes
    // back.
    EXPECT_EQ(rt->size(), (Vec2{300, 200}));
    EXPECT_EQ(innerRt->size(), Canvas::canvasSize());  // now the root canvas itself
}
