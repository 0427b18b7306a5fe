#include <SDL_image.h>

#include <cstdio>

#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/OffscreenTest.h"

using namespace engine;

namespace {
// 180 x 320 surface, camera size 10: 16 pixels per unit, world origin at pixel (90, 160).
class SpriteDrawTest : public OffscreenTest {
  protected:
    void SetUp() override {
        Start(180, 320);
        MakeCamera(10);
    }
    SpriteRenderer* Quad(Vec2 at, Vec2 size, Color color, int order = 0,
                         SpriteRef sprite = nullptr) {
        auto* o = GameObject::Create("Quad");
        o->transform().SetPosition({at.x, at.y, 0});
        auto* r = o->AddComponent<SpriteRenderer>(sprite, size, color);
        r->sortingOrder = order;
        return r;
    }
};
}  // namespace

TEST_F(SpriteDrawTest, PlainQuadsDrawEveryTintInOrder) {
    Quad({0, -3}, {2, 2}, {0, 0, 1, 1}, 1);  // made first, but a higher order: on top
    Quad({1, -3}, {2, 2}, Color::White(), 0);
    Quad({-3, 5}, {2, 2}, {1, 0, 0, 1});
    Quad({3, 5}, {2, 2}, {0, 1, 0, 0.5f});  // half alpha over black
    Quad({-3, -6}, {2, 2}, {1, 0, 0, 1});
    Quad({-2, -6}, {2, 2}, {0, 1, 0, 1});  // same order, made later: on top
    eng->RunFrame();

    EXPECT_PIXEL(42, 80, 255, 0, 0);
    EXPECT_PIXEL(138, 80, 0, 128, 0);
    EXPECT_PIXEL(98, 208, 0, 0, 255);
    EXPECT_PIXEL(115, 208, 255, 255, 255);
    EXPECT_PIXEL(36, 256, 255, 0, 0);
    EXPECT_PIXEL(50, 256, 0, 255, 0);
    EXPECT_PIXEL(5, 5, 0, 0, 0);  // nothing drawn there
    EXPECT_EQ(render().quads(), 6);
    EXPECT_EQ(render().drawCalls(), 0);  // filled by the engine, which writes this frame

    // Where the renderer draws them, quads of one texture go in one geometry call.
    SpriteBatch batch;
    batch.Begin(RenderDevice::renderer());
    for (int i = 0; i < 6; ++i)
        batch.Rect(nullptr, i * 10.0f, 0, i * 10.0f + 8, 8, {0, 0}, {1, 1}, {1, 0, 0, 0.5f});
    batch.End();
    EXPECT_EQ(batch.drawCalls(), 1);
}

TEST_F(SpriteDrawTest, HiddenSpritesAreNotDrawnAndTransformsRotateAndScale) {
    auto* hidden = Quad({-3, 5}, {2, 2}, {1, 0, 0, 1});
    hidden->gameObject().SetActive(false);
    auto* off = Quad({3, 5}, {2, 2}, {1, 0, 0, 1});
    off->SetEnabled(false);
    // A 4 x 1 bar turned a quarter turn stands upright; scale 2 doubles it.
    auto* bar = Quad({0, -4}, {2, 0.5f}, {0, 1, 1, 1});
    bar->transform().SetLocalRotation(90);
    bar->transform().SetLocalScale({2, 2, 1});
    eng->RunFrame();
    EXPECT_PIXEL(42, 80, 0, 0, 0);
    EXPECT_PIXEL(138, 80, 0, 0, 0);
    EXPECT_PIXEL(90, 224 - 28, 0, 255, 255);  // 1.75 units up the upright bar
    EXPECT_PIXEL(90 + 12, 224, 0, 0, 0);      // beyond its half width of 0.5 units
    EXPECT_EQ(render().quads(), 1);
}

TEST_F(SpriteDrawTest, PicturesLoadFromPngAndSvgAndTheFrameCapturesToPng) {
    auto png = Sprite::FromFile(std::string(NV_TEST_FIXTURES) + "/render/halves.png");
    auto svg = Sprite::FromFile(std::string(NV_TEST_FIXTURES) + "/render/panel.svg");
    ASSERT_TRUE(png && svg);
    EXPECT_FALSE(png->isVector());
    EXPECT_TRUE(svg->isVector());
    EXPECT_FLOAT_EQ(svg->aspect(), 2.0f);
    Quad({0, 4}, {8, 8}, Color::White(), 0, png);
    Quad({0, -5}, {8, 4}, {1, 1, 1, 1}, 0, svg);
    eng->RunFrame();
    EXPECT_PIXEL(90, 160 - 64 - 32, 255, 0, 255);  // top half of the PNG
    EXPECT_PIXEL(90, 160 - 64 + 32, 255, 255, 0);  // bottom half
    EXPECT_PIXEL(90, 240, 0, 255, 0);              // SVG centre
    EXPECT_PIXEL(90 - 56, 240, 255, 255, 255);     // SVG panel body
    EXPECT_PIXEL(90 - 63, 240 - 31, 0, 0, 0);      // its rounded corner stays clear

    std::string path = ::testing::TempDir() + "nv_capture/shot.png";
    std::remove(path.c_str());
    ASSERT_TRUE(ScreenCapture::CaptureScreenshot(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(rgba->w, 180);
    EXPECT_EQ(rgba->h, 320);
    Uint32 v = static_cast<Uint32*>(rgba->pixels)[240 * (rgba->pitch / 4) + 90];
    EXPECT_EQ(v & 0xFFFFFF, 0x00FF00u);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
}

TEST_F(SpriteDrawTest, MissingPicturesAndCapturesFailWithAClearError) {
    LogCapture log;
    EXPECT_EQ(Sprite::Load("images/no_such_picture"), nullptr);
    EXPECT_TRUE(log.Contains("images/no_such_picture", LogLevel::Error));
    log.Clear();
    EXPECT_EQ(Sprite::Load("images/no_such_picture"), nullptr);
    EXPECT_TRUE(log.entries().empty());  // reported once
    EXPECT_EQ(Sprite::FromSvg("<svg broken", "broken.svg"), nullptr);
    EXPECT_TRUE(log.Contains("broken.svg", LogLevel::Error));
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot("/proc/no/such/dir/shot.png"));
}

// The size comes from the root element when it is in pixels, from the rasteriser otherwise.
TEST_F(SpriteDrawTest, VectorPicturesKnowTheirDocumentSize) {
    struct Case {
        const char* name;
        const char* svg;
        int width, height;
    };
    const char* body = R"(><rect width="10" height="10" fill="#fff"/></svg>)";
    const Case cases[] = {
        {"plain pixels", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32")", 64,
         32},
        {"px units", R"(<svg xmlns="http://www.w3.org/2000/svg" width="48px" height="20px")", 48,
         20},
        {"inches", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1in" height="0.5in")", 96, 48},
        {"a view box only", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 60")", 30,
         60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sprite = Sprite::FromSvg(std::string(c.svg) + body, c.name);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->size().x, c.width);
        EXPECT_EQ(sprite->size().y, c.height);
    }
    LogCapture log;
    EXPECT_EQ(Sprite::FromSvg(R"(<svg width="64" height="64"><rect></svg>)", "bad.svg"), nullptr);
    EXPECT_TRUE(log.Contains("bad.svg", LogLevel::Error));
}

TEST_F(SpriteDrawTest, VectorPicturesRasteriseAtTheDrawnSizeAndAgainAfterAResize) {
    auto svg = Sprite::FromFile(std::string(NV_TEST_FIXTURES) + "/render/panel.svg");
    ASSERT_TRUE(svg);
    Quad({0, 0}, {10, 5}, Color::White(), 0, svg);  // 160 x 80 pixels
    eng->RunFrames(5);
    EXPECT_EQ(svg->rasterCount(), 1);
    EXPECT_EQ(svg->rasterWidth(), 160);

    eng->window()->Resize(360, 640);  // twice the pixels per unit
    eng->RunFrames(5);
    EXPECT_EQ(svg->rasterCount(), 2);
    EXPECT_EQ(svg->rasterWidth(), 320);
    EXPECT_PIXEL(180, 320, 0, 255, 0);

    eng->window()->Resize(180, 320);  // smaller again: a smaller raster, not the old big one
    eng->RunFrames(2);
    EXPECT_EQ(svg->rasterCount(), 3);
    EXPECT_EQ(svg->rasterWidth(), 160);
}

// The content is filled with the camera's colour before anything is drawn, unless the first
// picture is opaque and covers all of it; what it does not cover shows that colour.
TEST_F(SpriteDrawTest, TheBackgroundColourShowsWhereverTheFirstPictureLeavesIt) {
    const std::vector<uint8_t> green = [] {
        std::vector<uint8_t> px;
        for (int i = 0; i < 4 * 4; ++i) px.insert(px.end(), {0, 200, 0, 255});
        return px;
    }();
    SpriteRef opaque = Sprite::FromPixels(4, 4, green, "green");
    struct Case {
        const char* name;
        Vec2 at, size;
        float alpha;
        int edgeR, edgeG, edgeB;  // the pixel at (2, 2), near the frame's corner
    } cases[] = {
        {"covers the frame", {0, 0}, {12, 21}, 1, 0, 200, 0},
        {"covers its top half", {0, 5.5f}, {12, 11}, 1, 0, 200, 0},
        {"covers its bottom half", {0, -5.5f}, {12, 11}, 1, 40, 30, 20},
        {"see-through over all of it", {0, 0}, {12, 21}, 0.5f, 20, 115, 10},
    };
    Camera::main()->backgroundColor = Color::FromBytes(40, 30, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteRenderer* q = Quad(c.at, c.size, {1, 1, 1, c.alpha}, 0, opaque);
        eng->RunFrame();
        EXPECT_PIXEL(2, 2, c.edgeR, c.edgeG, c.edgeB);
        // The middle of the bottom edge: covered only by full-frame pictures.
        const bool bottomCovered = c.size.y > 20 || c.at.y < 0;
        if (bottomCovered)
            EXPECT_PIXEL(90, 318, c.alpha < 1 ? 20 : 0, c.alpha < 1 ? 115 : 200,
                         c.alpha < 1 ? 10 : 0);
        else
            EXPECT_PIXEL(90, 318, 40, 30, 20);
        q->gameObject().SetActive(false);
        GameObject::Destroy(&q->gameObject());
    }
    eng->RunFrame();  // nothing drawn at all: the colour everywhere
    EXPECT_PIXEL(90, 160, 40, 30, 20);
}
