#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "tests/engine/render/OffscreenTest.h"

using namespace engine;

namespace {
// 540 x 960: canvas scale 0.5, so canvas point (x, y) is pixel (x / 2, 960 - y / 2).
class CanvasDrawTest : public OffscreenTest {
  protected:
    void SetUp() override { Start(540, 960); }
    static int PxX(float canvasX) { return static_cast<int>(canvasX * 0.5f); }
    static int PxY(float canvasY) { return static_cast<int>(960 - canvasY * 0.5f); }
    Image* Box(GameObject* parent, Vec2 centre, Vec2 size, Color c, SpriteRef sprite = nullptr) {
        Image* img = UIFactory::CreateImage(parent, "Box", std::move(sprite), c, size);
        auto* rt = img->GetComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetAnchoredPosition(centre);
        return img;
    }
};
}  // namespace

TEST_F(CanvasDrawTest, BackgroundsWorldAndOverlaysDrawInTheirOrder) {
    MakeCamera(10);
    Canvas* back = UIFactory::CreateCanvas("Back", -1);
    Canvas* front = UIFactory::CreateCanvas("Front", 3);
    Canvas* middle = UIFactory::CreateCanvas("Middle", 0);
    Box(&back->gameObject(), {540, 960}, {1080, 1920}, {1, 0, 0, 1});
    auto* world = GameObject::Create("Sprite");
    world->AddComponent<SpriteRenderer>(nullptr, Vec2{4, 4}, Color{0, 1, 0, 1});  // 192 px
    Box(&front->gameObject(), {540, 960}, {100, 100}, {0, 0, 1, 1});
    Box(&middle->gameObject(), {540, 960}, {200, 200}, {1, 1, 0, 1});
    Box(&middle->gameObject(), {540 + 60, 960}, {100, 100}, {1, 0, 1, 0.5f});  // later: on top
    eng->RunFrame();
    EXPECT_PIXEL(20, 20, 255, 0, 0);             // background only
    EXPECT_PIXEL(270 - 80, 480, 0, 255, 0);      // the world over the background
    EXPECT_PIXEL(270 - 40, 480, 255, 255, 0);    // the middle canvas over the world
    EXPECT_PIXEL(270 + 45, 480, 255, 128, 128);  // half magenta over yellow
    EXPECT_PIXEL(270, 480, 0, 0, 255);           // the front canvas over everything
    // A canvas group fades and hides its whole subtree.
    middle->gameObject().AddComponent<CanvasGroup>()->alpha = 0;
    eng->RunFrame();
    EXPECT_PIXEL(270 - 40, 480, 0, 255, 0);
}

TEST_F(CanvasDrawTest, MasksClipAndSlicedPanelsKeepTheirCorners) {
    MakeCamera(10);  // black behind
    Canvas* c = UIFactory::CreateCanvas("C");
    Image* view = Box(&c->gameObject(), {540, 960}, {400, 400}, Color::Clear());
    view->gameObject().AddComponent<RectMask2D>();
    Image* inner =
        UIFactory::CreateImage(&view->gameObject(), "Inner", nullptr, {0, 1, 1, 1}, {800, 100});
    (void)inner;
    eng->RunFrame();
    EXPECT_PIXEL(270, 480, 0, 255, 255);
    EXPECT_PIXEL(270 - 90, 480, 0, 255, 255);  // inside the 400-unit view
    EXPECT_PIXEL(270 - 110, 480, 0, 0, 0);     // clipped beyond it (the image runs on)

    // A sliced 64 x 32 panel with 16-pixel borders, stretched to 800 x 200 units.
    auto panel = Sprite::FromFile(std::string(NV_TEST_FIXTURES) + "/render/panel.svg");
    ASSERT_TRUE(panel);
    panel->SetBorder(16, 8, 16, 8);
    Image* sliced = Box(&c->gameObject(), {540, 400}, {800, 200}, Color::White(), panel);
    sliced->type = ImageType::Sliced;
    eng->RunFrame();
    // Corners keep their 8-unit radius (4 pixels): the very corner stays clear, the body is
    // white just inside it; the green middle stretches across the centre.
    EXPECT_PIXEL(PxX(140) + 0, PxY(500) + 0, 0, 0, 0);
    EXPECT_PIXEL(PxX(140) + 5, PxY(500) + 5, 255, 255, 255);
    EXPECT_PIXEL(PxX(540), PxY(400), 0, 255, 0);
    EXPECT_PIXEL(PxX(170), PxY(400), 0, 255, 0);      // the stretched middle reaches the border
    EXPECT_PIXEL(PxX(148), PxY(400), 255, 255, 255);  // inside the 16-unit left border
    // Half filled: the right half is gone, the rounded end moves with it.
    sliced->fillAmount = 0.5f;
    eng->RunFrame();
    EXPECT_PIXEL(PxX(520), PxY(400), 0, 255, 0);
    EXPECT_PIXEL(PxX(534), PxY(400), 255, 255, 255);
    EXPECT_PIXEL(PxX(560), PxY(400), 0, 0, 0);
}

// A masked list skips what lies wholly outside its mask, but not what reaches inside.
TEST_F(CanvasDrawTest, AMaskSkipsOnlyWhatLiesWhollyOutsideIt) {
    MakeCamera(10);  // black behind
    Canvas* c = UIFactory::CreateCanvas("C");
    Image* view = Box(&c->gameObject(), {540, 960}, {400, 400}, Color::Clear());
    view->gameObject().AddComponent<RectMask2D>();
    // A picture 10 units inside the right edge, and a text whose line runs past both ends of
    // its own rectangle.
    auto panel = Sprite::FromFile(std::string(NV_TEST_FIXTURES) + "/render/panel.svg");
    ASSERT_TRUE(panel);
    Image* edge =
        UIFactory::CreateImage(&view->gameObject(), "Edge", panel, Color::White(), {100, 100});
    edge->GetComponent<RectTransform>()->SetAnchoredPosition({240, 0});
    Text* label = UIFactory::CreateText(&view->gameObject(), "Label", "WWWWWWWW", 80, {20, 80});
    label->wrap = false;
    label->color = {0, 1, 0, 1};
    label->GetComponent<RectTransform>()->SetAnchoredPosition({-240, 100});
    eng->RunFrame();
    int lit = 0, green = 0;
    for (int y = PxY(1000); y < PxY(920); ++y) lit += Pixel(PxX(736), y).g > 100;
    for (int x = PxX(340); x < PxX(500); ++x)
        for (int y = PxY(1100); y < PxY(1020); ++y) green += Pixel(x, y).g > 200;
    EXPECT_GT(lit, 10);
    EXPECT_GT(green, 20);
    EXPECT_PIXEL(PxX(745), PxY(960), 0, 0, 0);  // and nothing past the edge
}

TEST_F(CanvasDrawTest, SlicedPanelsOffThePixelGridShowNoSeams) {
    MakeCamera(10);  // black behind
    Canvas* c = UIFactory::CreateCanvas("C");
    auto panel = Sprite::FromFile(std::string(NV_TEST_FIXTURES) + "/render/panel.svg");
    ASSERT_TRUE(panel);
    panel->SetBorder(16, 8, 16, 8);
    // Slice edges fall between pixels on both axes.
    Image* sliced =
        Box(&c->gameObject(), {541.3f, 401.7f}, {801.4f, 203.1f}, Color::White(), panel);
    sliced->type = ImageType::Sliced;
    eng->RunFrame();
    const int row = PxY(401.7f), column = PxX(541.3f);
    for (int x = PxX(145); x <= PxX(938); ++x) {
        SDL_Color p = Pixel(x, row);
        EXPECT_FALSE(Near(p, 0, 0, 0, 40)) << "seam at column " << x;
    }
    for (int y = PxY(498); y <= PxY(305); ++y) {
        SDL_Color p = Pixel(column, y);
        EXPECT_FALSE(Near(p, 0, 0, 0, 40)) << "seam at row " << y;
    }
}

TEST_F(CanvasDrawTest, ScreenSpaceBurstsDrawWithTheirCanvasInReferenceUnits) {
    MakeCamera(10);
    Canvas* c = UIFactory::CreateCanvas("C");
    GameObject* o = UIFactory::Object("Burst", &c->gameObject(), {10, 10});
    o->GetComponent<RectTransform>()->SetAnchoredPosition({200, 0});  // canvas (740, 960)
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->screenSpace = true;
    ps->burst.count = 5;
    ps->burst.speedMin = ps->burst.speedMax = 0;
    ps->burst.sizeStart = ps->burst.sizeEnd = 100;  // reference units: 50 pixels
    ps->burst.colorStart = ps->burst.colorEnd = {1, 0, 0, 1};
    ps->sprite = Sprite::White();
    ps->Play();
    eng->RunFrame();
    EXPECT_PIXEL(PxX(740), PxY(960), 255, 0, 0);
    EXPECT_PIXEL(PxX(740) + 22, PxY(960), 255, 0, 0);
    EXPECT_PIXEL(PxX(740) + 28, PxY(960), 0, 0, 0);
    EXPECT_PIXEL(PxX(540), PxY(960), 0, 0, 0);  // not drawn a second time in the world
    c->gameObject().SetActive(false);           // hidden with its canvas
    eng->RunFrame();
    EXPECT_PIXEL(PxX(740), PxY(960), 0, 0, 0);
}
