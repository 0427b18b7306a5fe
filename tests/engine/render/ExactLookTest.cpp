// Pictures on the software renderer are prepared at their drawn size with their colour in
// them; these check what that must not change: colours, see-through drawing, turns, and that
// the looks kept stay few.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/ExactRasters.h"
#include "engine/render/PixelBlend.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/OffscreenTest.h"

using namespace engine;

namespace {
// 180 x 320 surface, camera size 10: 16 pixels per unit, world origin at pixel (90, 160).
class ExactLookTest : public OffscreenTest {
  protected:
    void SetUp() override {
        Start(180, 320);
        MakeCamera(10);
        halves = Sprite::FromFile(std::string(NV_TEST_FIXTURES) + "/render/halves.png");
        ASSERT_TRUE(halves);
    }
    SpriteRenderer* Quad(Vec2 at, Vec2 size, Color color, SpriteRef sprite, int order = 0) {
        auto* o = GameObject::Create("Quad");
        o->transform().SetPosition({at.x, at.y, 0});
        auto* r = o->AddComponent<SpriteRenderer>(std::move(sprite), size, color);
        r->sortingOrder = order;
        return r;
    }
    SpriteRef halves;  // opaque: magenta over yellow
};

// A large picture that is mostly clear: a red frame, 160 x 288 at its own size.
// A white card with rounded corners, to be sliced (a panel).
SpriteRef Card() {
    return Sprite::FromSvg(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)"
        R"(<rect x="1" y="1" width="62" height="62" rx="12" fill="#ffffff"/></svg>)",
        "card");
}

SpriteRef RedFrame() {
    return Sprite::FromSvg(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="160" height="288">)"
        R"(<rect x="4" y="4" width="152" height="280" fill="none" stroke="#ff0000" )"
        R"(stroke-width="8"/></svg>)",
        "frame");
}
}  // namespace

TEST_F(ExactLookTest, TintsAndSeeThroughDrawingMatchTheColourAppliedAtDrawTime) {
    Quad({0, 0}, {12, 20}, Color::White(), nullptr, -1);           // white ground
    Quad({-3, 5}, {4, 4}, {0.5f, 1, 1, 1}, halves);                // tinted: red halved
    Quad({3, 5}, {4, 4}, {1, 1, 1, 0.5f}, halves);                 // opaque picture, half alpha
    auto* turned = Quad({0, -5}, {4, 4}, Color::White(), halves);  // a quarter turn
    turned->transform().SetLocalRotation(90);
    eng->RunFrame();
    EXPECT_PIXEL(90 - 48, 160 - 80 - 16, 128, 0, 255);    // magenta tinted
    EXPECT_PIXEL(90 - 48, 160 - 80 + 16, 128, 255, 0);    // yellow tinted
    EXPECT_PIXEL(90 + 48, 160 - 80 - 16, 255, 128, 255);  // half over white
    // Turned counter-clockwise, the picture's top half lies on the left.
    EXPECT_PIXEL(90 - 16, 160 + 80, 255, 0, 255);
    EXPECT_PIXEL(90 + 16, 160 + 80, 255, 255, 0);
}

TEST_F(ExactLookTest, AColourChangingEveryFrameKeepsTheLooksFewAndDrawsEachColour) {
    auto* fading = Quad({0, 0}, {4, 4}, Color::White(), halves);
    for (int i = 0; i < 120; ++i) {
        const float k = 1 - i / 240.0f;
        fading->color = {k, k, k, 1};
        eng->RunFrame();
        SCOPED_TRACE(i);
        const int red = static_cast<int>(255 * k + 0.5f);
        EXPECT_PIXEL(90, 160 - 16, red, 0, red);
    }
    EXPECT_LE(halves->exactLookCount(), 24);
}

// A large picture fading (a laser's beam) is rasterised for its first colour and once in
// white, then coloured at draw time: not again for every colour of the fade.
TEST_F(ExactLookTest, ALargePictureFadingIsNotRasterisedForEachColour) {
    Start(360, 640);  // 32 pixels per unit: the picture is 320 x 320 pixels
    MakeCamera(10);
    auto panel = Sprite::FromFile(std::string(NV_TEST_FIXTURES) + "/render/panel.svg");
    ASSERT_TRUE(panel);
    auto* fading = Quad({0, 0}, {10, 10}, Color::White(), panel);
    for (int i = 0; i < 30; ++i) {
        fading->color = {1, 1, 1, 1 - i / 40.0f};
        eng->RunFrame();
    }
    EXPECT_LE(panel->rasterCount(), 2);
    EXPECT_LE(panel->exactLookCount(), 2);
}

// Looks unused for a while go: large ones after three seconds, small ones (cheap to keep,
// and often back: controls hidden during a volley) after half a minute.
TEST_F(ExactLookTest, LooksUnusedForAWhileAreDropped) {
    struct Case {
        const char* name;
        float firstSize;        // world units, 16 pixels each: eight sizes from there
        int framesAway, left;  // frames unused, and at most how many looks are left
    } cases[] = {
        {"large, 3 s", 17, 200, 4},  // 272 pixels square and up: over 256 KB each
        {"small, 3 s", 1, 200, 16},
        {"small, 30 s", 1, 1900, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(180, 320);
        MakeCamera(10);
        // Of many colours a row: a large look of few keeps only its runs, small to keep.
        std::vector<uint8_t> noise(16 * 16 * 4);
        for (size_t i = 0; i < noise.size(); ++i)
            noise[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(i * 2654435761u >> 13);
        SpriteRef picture = Sprite::FromPixels(16, 16, noise, "noise");
        ASSERT_TRUE(picture);
        std::vector<SpriteRenderer*> sizes;
        for (int i = 0; i < 8; ++i)
            sizes.push_back(Quad({0, 0}, {c.firstSize + i, c.firstSize + i}, Color::White(),
                                 picture));
        eng->RunFrame();
        EXPECT_GE(picture->exactLookCount(), 8);
        for (size_t i = 1; i < sizes.size(); ++i) sizes[i]->gameObject().SetActive(false);
        eng->RunFrames(c.framesAway);
        sizes[1]->gameObject().SetActive(true);  // a new look: the stale ones go
        eng->RunFrame();
        EXPECT_LE(picture->exactLookCount(), c.left);
        if (c.left > 8) {
            EXPECT_GE(picture->exactLookCount(), 8);  // all kept
        }
    }
}

// A picture no longer drawn (a laser's beam between rounds) drops its looks all the same, once
// they are stale (the longest kept, half a minute).
TEST_F(ExactLookTest, LooksOfAPictureNoLongerDrawnAreDropped) {
    SpriteRef frame = RedFrame();
    ASSERT_TRUE(frame);
    auto* r = Quad({0, 0}, {17, 17}, Color::White(), frame);  // 272 pixels square: large
    eng->RunFrames(3);
    EXPECT_GE(frame->exactLookCount(), 1);
    r->gameObject().SetActive(false);
    eng->RunFrames(1900);
    EXPECT_EQ(frame->exactLookCount(), 0);
}

// A scene done with some pictures for a while (a board under its end panel) has every picture
// not drawn lately give up its looks at once, kept pixels too; one drawn all along keeps its.
TEST_F(ExactLookTest, PicturesNotDrawnLatelyGiveUpTheirLooksWhenAsked) {
    SpriteRef idle = RedFrame(), drawn = Card();
    ASSERT_TRUE(idle && drawn);
    auto* gone = Quad({0, 0}, {4, 6}, {1, 0.5f, 1, 1}, idle);  // small: kept half a minute
    Quad({0, 0}, {3, 3}, {0.5f, 1, 1, 1}, drawn);
    eng->RunFrames(3);
    gone->gameObject().SetActive(false);
    eng->RunFrames(70);
    EXPECT_GE(idle->exactLookCount(), 1);  // its untinted pixels: not stale yet
    Sprite::ForgetIdleLooks(1.0f);
    EXPECT_EQ(idle->exactLookCount(), 0);
    EXPECT_EQ(idle->exactLookBytes(), 0u);
    // The one drawn keeps the look it is drawn with (its untinted pixels, unused, may go).
    const int drawnLooks = drawn->exactLookCount();
    EXPECT_GE(drawnLooks, 1);
    eng->RunFrame();
    EXPECT_EQ(drawn->exactLookCount(), drawnLooks);  // not made again
    EXPECT_PIXEL(90, 160, 128, 255, 255);
}

// A sliced control pulsing in size (a pixel a frame) gets no look for each size it passes
// through: once its size is seen changing it is drawn scaled (as a large panel popping in),
// and once it rests it gets its look again.
TEST_F(ExactLookTest, APulsingSlicedControlGetsNoLookForEachSize) {
    auto pill = Sprite::FromSvg(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32">)"
        R"(<rect x="1" y="1" width="62" height="30" rx="15" fill="#ffffff"/></svg>)",
        "pill");
    ASSERT_TRUE(pill);
    const Sprite::Slices slices{64, 32, 16, 16, 16, 16};
    int made = 0;
    for (int i = 0; i < 30; ++i) {
        eng->RunFrame();
        made += static_cast<bool>(pill->ExactSliced(80 + i, 40 + i, slices, Color::White()));
    }
    EXPECT_LE(made, 2);  // the sizes before it was seen changing
    EXPECT_LE(pill->exactLookCount(), 5);
    eng->RunFrames(20);
    EXPECT_TRUE(pill->ExactSliced(80, 40, slices, Color::White()));
}

// A large picture breathing in size (a border's warning: a few pixels out and back, resting
// at each turn) is drawn scaled from one raster throughout, not rasterised at each turn, and
// the looks made at its first steps, before the change was seen, go soon after.
TEST_F(ExactLookTest, ALargePictureBreathingInSizeIsNotRasterisedAtEachTurn) {
    SpriteRef frame = RedFrame();
    ASSERT_TRUE(frame);
    auto at = [&](int grow, int frames) {
        for (int i = 0; i < frames; ++i) {
            eng->RunFrame();
            frame->Exact(320 + grow, 576 + 2 * grow, Color::White());
        }
    };
    at(0, 40);
    const int resting = frame->rasterCount();
    for (int breath = 0; breath < 4; ++breath) {
        for (int g = 1; g <= 5; ++g) at(g, 3);
        at(5, 8);
        for (int g = 4; g >= 0; --g) at(g, 3);
        at(0, 8);
    }
    // Only the first step, before the change was seen: not one each turn (five, eleven looks).
    EXPECT_LE(frame->rasterCount() - resting, 1);
    // The resting look, the first step's (brief) and the whole raster kept to fit others.
    EXPECT_LE(frame->exactLookCount(), 3);
}

// While it breathes it is stretched from the look it rests at, which it keeps: no raster is
// made for it, and each size drawn is the resting look's parts put where the picture lands,
// with no seam where the parts meet and nothing lost at their edges.
TEST_F(ExactLookTest, ABreathingFrameIsDrawnFromItsRestingLookAtEachSize) {
    auto frameAt = [&](float scale, int frames, SpriteRef picture) {
        Start(360, 640);  // 32 pixels per unit: 320 x 576 pixels at rest
        MakeCamera(10);
        auto* r = Quad({0, 0}, {10, 18}, Color::White(), std::move(picture));
        for (int i = 0; i < frames; ++i) {
            const float k = i + 1 == frames ? scale : 1 + (scale - 1) * (i % 4) / 4.0f;
            r->transform().SetLocalScale({k, k, 1});
            eng->RunFrame();
        }
        std::vector<SDL_Color> pixels;
        for (int y = 0; y < 640; ++y)
            for (int x = 0; x < 360; ++x) pixels.push_back(Pixel(x, y));
        return pixels;
    };
    // 325 x 585 pixels: the picture's own aspect, so the exact look it is compared with is
    // not fitted itself.
    for (float scale : {1.015625f}) {
        SCOPED_TRACE(scale);
        SpriteRef breathing = RedFrame();
        ASSERT_TRUE(breathing);
        frameAt(1, 40, breathing);  // at rest: its look is made
        const int rasters = breathing->rasterCount();
        const std::vector<SDL_Color> drawn = frameAt(scale, 40, breathing);
        // Made before the change was seen, at most: nothing for its sizes once it was.
        EXPECT_LE(breathing->rasterCount() - rasters, 1);
        const std::vector<SDL_Color> exact = frameAt(scale, 1, RedFrame());
        long long off = 0, red = 0;
        int worst = 0;
        for (size_t i = 0; i < drawn.size(); ++i) {
            const int d = std::abs(drawn[i].r - exact[i].r) + std::abs(drawn[i].g - exact[i].g) +
                          std::abs(drawn[i].b - exact[i].b);
            off += d;
            red += exact[i].r;
            worst = std::max(worst, d);
        }
        // Sampled between its pixels, an edge softens by a few levels: a part missing, doubled
        // or a pixel off (a seam, a shifted edge) differs by a hundred or more.
        EXPECT_LT(worst, 48);
        EXPECT_LT(off * 200, red);  // within half a percent of the frame's red in all
    }
}

// A large picture zooming (a flash, a card flying in) is stretched from a raster of its own
// kept as its parts where it is mostly clear, not whole: a frame round the board is 4.7 MB
// whole at full HD.
TEST_F(ExactLookTest, AZoomingFrameIsStretchedFromItsPartsOnly) {
    Start(360, 640);  // 32 pixels per unit: 320 x 576 pixels at its full size
    MakeCamera(10);
    SpriteRef zooming = RedFrame();
    ASSERT_TRUE(zooming);
    auto* r = Quad({0, 0}, {10, 18}, Color::White(), zooming);
    for (int i = 0; i <= 15; ++i) {
        const float k = 0.75f + i / 64.0f;  // 240 x 432 up to 315 x 567: the picture's aspect
        r->transform().SetLocalScale({k, k, 1});
        eng->RunFrame();
    }
    std::vector<SDL_Color> drawn;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 360; ++x) drawn.push_back(Pixel(x, y));
    // The raster stretched, up to a sixteenth larger than drawn, and the looks of the first
    // steps (before the zoom was seen): its parts are under half of that raster whole.
    const size_t raster =
        static_cast<size_t>(zooming->rasterWidth()) * (zooming->rasterWidth() * 9 / 5) * 4;
    EXPECT_GT(zooming->rasterWidth(), 315);
    EXPECT_LT(zooming->pixelBytes(), raster / 2);
    // And it lands where the picture does, as sharp as a raster stretched down a little.
    Start(360, 640);
    MakeCamera(10);
    Quad({0, 0}, {10 * 63 / 64.0f, 18 * 63 / 64.0f}, Color::White(), RedFrame());
    eng->RunFrame();
    long long off = 0, red = 0;
    int worst = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 360; ++x) {
            const SDL_Color e = Pixel(x, y), d = drawn[static_cast<size_t>(y) * 360 + x];
            const int diff = std::abs(d.r - e.r) + std::abs(d.g - e.g) + std::abs(d.b - e.b);
            off += diff;
            red += e.r;
            worst = std::max(worst, diff);
        }
    EXPECT_LT(worst, 48);
    EXPECT_LT(off * 200, red);
}

// A small picture pulsing keeps a look for each size it passes (a block's hit pulse comes back
// with every hit), but not for forty: past half a megabyte of them it is drawn scaled as it
// pulses, and the sizes it rests at go soon after.
TEST_F(ExactLookTest, ASmallPicturePulsingThroughManySizesKeepsAFewOfThem) {
    Start(360, 640);  // 32 pixels per unit
    MakeCamera(10);
    SpriteRef icon =
        Sprite::FromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)"
                        R"(<circle cx="32" cy="32" r="30" fill="#ffd040"/></svg>)",
                        "icon");
    ASSERT_TRUE(icon);
    auto* r = Quad({0, 0}, {4, 4}, Color::White(), icon);  // 128 pixels across at 1
    for (int pulse = 0; pulse < 2; ++pulse)
        for (int i = 0; i < 60; ++i) {
            const float k = 1 + (i < 30 ? i : 60 - i) / 128.0f;  // up to 158 pixels and back
            r->transform().SetLocalScale({k, k, 1});
            eng->RunFrame();
            SCOPED_TRACE(i);
            EXPECT_PIXEL(180, 320, 255, 208, 64);  // the middle, at every size
        }
    // Half a megabyte of sizes, and the raster the rest are stretched from: not all thirty
    // (2.4).
    const size_t pulsed = icon->pixelBytes();
    EXPECT_LT(pulsed, size_t{3} << 18);
    // Past those, a size it rests at (a breathing icon at each turn) is made, but not kept
    // beside the others once it is left.
    for (int rest = 0; rest < 6; ++rest) {
        const float k = 1 + (31 + rest) / 128.0f;  // 159 pixels on: sizes not seen yet
        r->transform().SetLocalScale({k, k, 1});
        eng->RunFrames(40);
        EXPECT_PIXEL(180, 320, 255, 208, 64);
    }
    EXPECT_LT(icon->pixelBytes(), pulsed + 2 * 164 * 164 * 4);
}

// A large picture flying in (growing, then settling: a level-end card) is not held drawn
// scaled as a breathing one is: it gets its look a quarter of a second after it settles.
TEST_F(ExactLookTest, ALargePictureFlyingInGetsItsLookSoonAfterItSettles) {
    SpriteRef frame = RedFrame();
    ASSERT_TRUE(frame);
    for (int g = 0; g < 20; ++g) {
        eng->RunFrame();
        frame->Exact(280 + 2 * g, 504 + 4 * g, Color::White());
    }
    int waited = 0;
    while (waited < 60) {
        eng->RunFrame();
        ++waited;
        if (frame->Exact(320, 584, Color::White())) break;
    }
    EXPECT_LE(waited, 16);
}

// A large sliced card flying in (a level-end panel) keeps no look of its first size, made
// before the growth was seen, beside the one it settles at: both would be megabytes.
TEST_F(ExactLookTest, ACardThatFlewInKeepsOnlyItsSettledLook) {
    SpriteRef card = Card();
    ASSERT_TRUE(card);
    const Sprite::Slices slices{64, 64, 16, 16, 16, 16};
    for (int g = 0; g < 12; ++g) {
        eng->RunFrame();
        card->ExactSliced(400 + 8 * g, 300 + 6 * g, slices, Color::White());
    }
    int waited = 0;
    while (waited < 60) {
        eng->RunFrame();
        ++waited;
        if (card->ExactSliced(500, 380, slices, Color::White())) break;
    }
    EXPECT_LE(waited, 16);
    EXPECT_EQ(card->exactLookCount(), 2);  // the settled look and the slices' source
}

// A large sliced card, a few runs a row, is made a band at a time straight into its runs: its
// pixels are those of its nine slices stretched whole and tinted.
TEST_F(ExactLookTest, ALargeCardIsMadeStraightIntoItsRuns) {
    SpriteRef card = Card();
    ASSERT_TRUE(card);
    card->SetBorder(16, 16, 16, 16);
    const Sprite::Slices slices{64, 64, 16, 16, 16, 16};
    const Color colour{0.2f, 0.4f, 0.9f, 0.85f};
    eng->RunFrame();
    const Sprite::ExactLook look = card->ExactSliced(500, 380, slices, colour);
    ASSERT_TRUE(look);
    ASSERT_TRUE(look.pixels.runs) << "kept as runs";
    EXPECT_TRUE(look.tinted);

    // The same slices stretched into a whole room, from the picture at its slicing size.
    const Sprite::ExactLook source = card->Exact(64, 64, Color::White());
    ASSERT_TRUE(source && source.pixels.pixels);
    const PixelImage from{const_cast<uint32_t*>(source.pixels.pixels), source.pixels.pitch, 64, 64};
    std::vector<uint32_t> whole(500 * 380, 0);
    const PixelImage room{whole.data(), 500, 500, 380};
    const int cuts[4] = {0, 16, 48, 64}, xd[4] = {0, 16, 484, 500}, yd[4] = {0, 16, 364, 380};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            raster::Stretch(from, cuts[i], cuts[j], cuts[i + 1] - cuts[i], cuts[j + 1] - cuts[j],
                            room, xd[i], yd[j], xd[i + 1] - xd[i], yd[j + 1] - yd[j]);
    const SDL_Color k = ColorBytes(colour);
    raster::Tint(room, static_cast<uint32_t>(k.a) << 24 | static_cast<uint32_t>(k.r) << 16 |
                           static_cast<uint32_t>(k.g) << 8 | k.b);
    std::vector<uint32_t> row(500);
    int differing = 0;
    for (int y = 0; y < 380; ++y) {
        blend::ReadRow(look.pixels, y, 0, 500, row.data());
        for (int x = 0; x < 500; ++x) differing += row[x] != room.Row(y)[x];
    }
    EXPECT_EQ(differing, 0);
}

// A large picture whose colour starts changing (a border turning red and pulsing) is
// coloured at draw time from its look in white; its look in the colour it had at that size
// a frame before is not kept beside it, and its later sizes are made in white at once.
TEST_F(ExactLookTest, ALargePictureColouredAtDrawTimeKeepsNoTintedLookOfItsShape) {
    SpriteRef frame = RedFrame();
    ASSERT_TRUE(frame);
    for (int i = 0; i < 40; ++i) {  // long enough not to be a size passed through
        eng->RunFrame();
        ASSERT_TRUE(frame->Exact(320, 584, {0.2f, 0.9f, 1, 1}));
    }
    eng->RunFrame();
    ASSERT_TRUE(frame->Exact(340, 620, {1, 0.3f, 0.3f, 1}));  // a new size, a new colour
    eng->RunFrame();
    const Sprite::ExactLook pulsing = frame->Exact(340, 620, {1, 0.5f, 0.5f, 1});
    ASSERT_TRUE(pulsing);
    EXPECT_FALSE(pulsing.tinted);  // coloured as it is drawn
    // The first size's look, the new one's in white, and each size's whole raster (kept to
    // fit again: this frame is small enough).
    EXPECT_EQ(frame->exactLookCount(), 4);
    // A later size in a new colour (a fade in red) is made once, in white.
    eng->RunFrames(40);
    const int rasters = frame->rasterCount();
    const Sprite::ExactLook fading = frame->Exact(360, 656, {1, 0.2f, 0.2f, 0.1f});
    ASSERT_TRUE(fading);
    EXPECT_FALSE(fading.tinted);
    EXPECT_EQ(frame->rasterCount(), rasters + 1);
}

// A large picture that expects its colour to change (a border about to flash its warning) is
// made in white from its first look: a second colour over it, and then each shade of a fade,
// are coloured as drawn and never wait for a raster.
TEST_F(ExactLookTest, APictureExpectingColourChangesIsRasterisedOnceForAllItsColours) {
    SpriteRef frame = RedFrame();
    ASSERT_TRUE(frame);
    frame->ExpectColourChanges();
    for (int i = 0; i < 40; ++i) {  // at its own aspect: no whole raster kept to tint again
        eng->RunFrame();
        ASSERT_TRUE(frame->Exact(320, 576, {0.2f, 0.9f, 1, 1}));
    }
    const int rasters = frame->rasterCount();
    for (float alpha : {0.1f, 0.4f, 0.8f}) {
        eng->RunFrame();
        const Sprite::ExactLook warning = frame->Exact(320, 576, {1, 0.1f, 0.2f, alpha});
        ASSERT_TRUE(warning);
        EXPECT_FALSE(warning.tinted);
    }
    EXPECT_FALSE(frame->Exact(320, 576, {0.2f, 0.9f, 1, 1}).tinted);
    EXPECT_EQ(frame->rasterCount(), rasters);
}

// A large picture that is mostly clear is copied as the parts that hold something, and keeps
// only those; the parts must still land where the picture does. In white the look is the
// untinted pixels kept to colour it again, not a copy of them.
TEST_F(ExactLookTest, AMostlyClearFrameDrawsItsEdgesWhereTheWholePictureWould) {
    const size_t whole = 160 * 288 * 4;
    struct Case {
        const char* name;
        Color colour;  // leaves the red frame red
        size_t least, most;
    } cases[] = {
        {"coloured: its untinted pixels and the look's parts",
         {1, 1, 0.5f, 1},
         whole + 1,
         whole + whole * 3 / 4},
        {"white: its untinted pixels only", Color::White(), whole, whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(180, 320);
        MakeCamera(10);
        SpriteRef frame = RedFrame();
        ASSERT_TRUE(frame);
        Quad({0, 0}, {10, 18}, c.colour, frame);  // 160 x 288 pixels around the centre
        eng->RunFrames(3);
        EXPECT_PIXEL(90 - 80 + 4, 160, 255, 0, 0);   // left edge
        EXPECT_PIXEL(90 + 80 - 4, 160, 255, 0, 0);   // right edge
        EXPECT_PIXEL(90, 160 - 144 + 4, 255, 0, 0);  // top edge
        EXPECT_PIXEL(90, 160 + 144 - 4, 255, 0, 0);  // bottom edge
        EXPECT_PIXEL(90, 160, 0, 0, 0);              // clear inside
        EXPECT_GE(frame->exactLookBytes(), c.least);
        EXPECT_LE(frame->exactLookBytes(), c.most);
    }
}
