/*
 * Checks world text, fonts and particle bursts by running frames offscreen and reading back
 * pixels, glyphs or counters. The drawing tests set fields on a component, run a frame so that the
 * change reaches the screen, then compare single pixels or the summed red of a rectangle. The
 * assets folder and the time scale are static state shared beyond one object, so the tests that
 * change them set them back before going on.
 */
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Font.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "tests/engine/render/OffscreenTest.h"

using namespace engine;

namespace {
// World point (x, y) lands on pixel (90 + 16x, 160 - 16y): the camera shows 20 units over 320
// pixels, and pixel rows count downwards.
class TextAndParticleTest : public OffscreenTest {
  protected:
    void SetUp() override {
        Start(180, 320);
        MakeCamera(10);  // 16 pixels per unit, origin at (90, 160)
    }
    // Sum of red over a pixel rectangle (white ink on black).
    long Ink(int x0, int y0, int x1, int y1) const {
        // x1 and y1 are left out, so rectangles that share an edge share no pixel.
        long sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += Pixel(x, y).r;
        return sum;
    }
};
}  // namespace

TEST_F(TextAndParticleTest, WorldTextShowsTheFontsGlyphsInOrder) {
    auto file = Resources::Resolve("fonts/Comfortaa-Regular", {".ttf"});
    ASSERT_TRUE(file);
    if (!TTF_WasInit()) {
        ASSERT_EQ(TTF_Init(), 0);
    }
    TTF_Font* face = TTF_OpenFont(file->c_str(), 64);
    ASSERT_NE(face, nullptr);
    TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
    const int line = TTF_FontHeight(face);

    auto* o = GameObject::Create("Label");
    o->transform().SetPosition({-5, 3, 0});  // pixel (10, 112)
    auto* text = o->AddComponent<TextMesh>("HEL 42");
    // One line as high as the 64-point face's own line: atlas pixels land 1:1 on the screen.
    text->characterSize = line / 16.0f / 10.0f;
    text->anchor = TextAnchor::UpperLeft;
    text->alignment = TextAlignment::Left;
    eng->RunFrame();

    // Reference: each glyph rendered by the font library itself, at its advance and kerning.
    std::vector<int> expected(180 * 320, 0);
    int pen = 10;
    Uint32 prev = 0;
    for (char ch : std::string("HEL 42")) {
        Uint32 cp = static_cast<unsigned char>(ch);
        if (prev) pen += TTF_GetFontKerningSizeGlyphs32(face, prev, cp);
        prev = cp;
        int minx, maxx, miny, maxy, advance;
        TTF_GlyphMetrics32(face, cp, &minx, &maxx, &miny, &maxy, &advance);
        if (ch != ' ') {
            SDL_Surface* g = TTF_RenderGlyph32_Blended(face, cp, SDL_Color{255, 255, 255, 255});
            ASSERT_NE(g, nullptr);
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(g, SDL_PIXELFORMAT_ARGB8888, 0);
            for (int y = 0; y < argb->h; ++y)
                for (int x = 0; x < argb->w; ++x) {
                    // The glyph's surface begins at the pen, or further left when ink reaches
                    // behind it: minx = -2 moves it two pixels left, while minx = 3 moves nothing
                    // because that gap is already inside the surface. Rows start at the top of the
                    // line, pixel 112.
                    int px = pen + std::min(0, minx) + x, py = 112 + y;
                    if (px < 0 || px >= 180 || py >= 320) continue;
                    Uint32 v = static_cast<Uint32*>(argb->pixels)[y * (argb->pitch / 4) + x];
                    // Where neighbouring glyphs overlap, the stronger cover wins; a sum could pass
                    // 255, which no screen pixel can reach.
                    expected[py * 180 + px] = std::max(expected[py * 180 + px], int(v >> 24));
                }
            SDL_FreeSurface(argb);
            SDL_FreeSurface(g);
        }
        pen += advance;
    }
    int width = 0, height = 0;
    TTF_SizeUTF8(face, "HEL 42", &width, &height);
    TTF_CloseFont(face);

    long diff = 0, ink = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 180; ++x) {
            ink += expected[y * 180 + x];
            diff += std::abs(expected[y * 180 + x] - Pixel(x, y).r);
        }
    ASSERT_GT(ink, 0);
    // The difference is measured against the ink, not the screen area, which is mostly black. A
    // blank screen would give 1, and text drawn wholly beside its place about 2, as both the
    // missing and the misplaced ink count.
    EXPECT_LT(static_cast<double>(diff) / ink, 0.05);  // the same glyphs in the same places
    EXPECT_NEAR(text->bounds().x * 16, width, width * 0.03);
    EXPECT_NEAR(text->bounds().y * 16, line, 0.5);
}

TEST_F(TextAndParticleTest, ChangingANumberRasterisesNoNewGlyphs) {
    auto* o = GameObject::Create("Count");
    auto* text = o->AddComponent<TextMesh>("0123456789");
    eng->RunFrame();
    int glyphs = Font::glyphsRasterised();
    long firstInk = 0;
    for (int i = 0; i < 120; ++i) {
        // 37 shares no factor with 1000, so the 120 numbers all differ, from 0 up to three digits:
        // i = 28 gives 1036 and shows 36. Their digits were all drawn in the first frame.
        text->SetText(std::to_string(i * 37 % 1000));
        eng->RunFrame();
        if (i == 0) firstInk = Ink(0, 100, 180, 220);
    }
    EXPECT_EQ(Font::glyphsRasterised(), glyphs);
    EXPECT_GT(firstInk, 0);
    text->SetText("");
    eng->RunFrame();
    EXPECT_EQ(Ink(0, 0, 180, 320), 0);
}

// Every size of a face opens from the one copy of its file; a face that is not a font is
// named in the error, and the face after it opens again.
TEST_F(TextAndParticleTest, AFontThatIsNotOneIsNamedAndTheNextFaceStillOpens) {
    const std::string assets = Folders::Assets();
    std::string real;
    ASSERT_TRUE(ReadWholeFile(assets + "/fonts/Comfortaa-Bold.ttf", real));
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("nv_fonts-" + std::to_string(getpid()));
    fs::create_directories(dir / "fonts");
    const struct {
        const char* name;
        std::string bytes;
    } bad[] = {{"Cut", real.substr(0, 2000)}, {"Empty", ""}, {"Noise", std::string(5000, 'x')}};
    for (const auto& b : bad)
        std::ofstream(dir / "fonts" / (std::string(b.name) + ".ttf"), std::ios::binary) << b.bytes;
    // From here until the folder is set back, the checks are EXPECT and not ASSERT: an ASSERT
    // would leave the test at once and later tests would look for their assets in the temporary
    // folder.
    Folders::SetAssets(dir.string());
    for (const auto& b : bad) {
        SCOPED_TRACE(b.name);
        LogCapture log;
        Font::SetFaceResource(true, std::string("fonts/") + b.name);
        EXPECT_EQ(Font::Get(true, 40), nullptr);
        EXPECT_TRUE(log.Contains(std::string("fonts/") + b.name, LogLevel::Error));
    }
    Folders::SetAssets(assets);
    Font::SetFaceResource(true, "fonts/Comfortaa-Bold");
    Font* small = Font::Get(true, 20);
    Font* large = Font::Get(true, 90);
    ASSERT_TRUE(small && large);
    EXPECT_NE(small, large);
    ASSERT_TRUE(small->GetGlyph('A') && large->GetGlyph('A'));
    EXPECT_GT(large->GetGlyph('A')->height, small->GetGlyph('A')->height);
    fs::remove_all(dir);
}

TEST_F(TextAndParticleTest, TextAnchorPlacesTheBlockAgainstItsPosition) {
    struct Case {
        TextAnchor anchor;
        int x0, y0, x1, y1;  // where the ink may be, around the origin pixel (90, 160)
    } cases[] = {
        {TextAnchor::UpperLeft, 90, 160, 180, 230},
        {TextAnchor::LowerRight, 0, 90, 90, 160},
        {TextAnchor::MiddleCenter, 40, 125, 140, 195},
    };
    auto* o = GameObject::Create("Label");
    auto* text = o->AddComponent<TextMesh>("88");
    // A line is characterSize * 10 units high, here 4 units or 64 pixels, so it fits the 70-pixel
    // height of each case's rectangle.
    text->characterSize = 0.4f;
    for (const Case& c : cases) {
        text->anchor = c.anchor;
        eng->RunFrame();
        long inside = Ink(c.x0, c.y0, c.x1, c.y1);
        EXPECT_GT(inside, 0) << static_cast<int>(c.anchor);
        // The whole screen holding no more ink than the rectangle proves that nothing was drawn
        // outside it.
        EXPECT_EQ(Ink(0, 0, 180, 320), inside) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextAndParticleTest, ABurstPlaysInGameTimeAndFreezesWhenPaused) {
    auto* o = GameObject::Create("Burst");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->burst.count = 30;
    ps->burst.speedMin = ps->burst.speedMax = 5;
    ps->burst.directionDegrees = 0;
    ps->burst.spreadDegrees = 0;
    ps->burst.lifetime = 0.5f;
    // With one speed and no spread, all 30 particles move as a single square of 16 pixels. After
    // one unit it covers about columns 98 to 114, so the origin pixel is clear again.
    ps->burst.sizeStart = ps->burst.sizeEnd = 1;
    ps->burst.colorStart = ps->burst.colorEnd = {1, 0, 0, 1};
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 30);
    eng->RunFrames(12);  // 0.2 s at 5 units/s: one unit to the right
    EXPECT_PIXEL(90 + 16, 160, 255, 0, 0);
    EXPECT_PIXEL(90, 160, 0, 0, 0);

    Time::timeScale = 0;
    // These 120 frames would be 2 s of game time, four times the lifetime, so a burst that aged
    // while paused would be gone.
    eng->RunFrames(120);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_PIXEL(90 + 16, 160, 255, 0, 0);
    Time::timeScale = 1;
    // With the 12 frames before the pause this makes 42 frames, or 0.7 s, past the lifetime of 0.5
    // s.
    eng->RunFrames(30);
    EXPECT_FALSE(ps->isPlaying());
    eng->RunFrame();
    EXPECT_PIXEL(90 + 16, 160, 0, 0, 0);
    ps->Play();
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 60);  // bursts add up
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
}
