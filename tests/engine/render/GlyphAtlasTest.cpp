#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Folders.h"
#include "engine/core/Time.h"
#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteBatch.h"
#include "tests/engine/render/OffscreenTest.h"

using namespace engine;

namespace {
Uint32 PixelAt(const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
}

struct RasterCase {
    bool bold;
    int bucket;
    uint32_t codepoint;
};
}  // namespace

// Every size and style of the play screen fits on the one shared page.
TEST_F(OffscreenTest, AllFontSizesAndStylesShareOnePage) {
    std::set<int> pages;
    for (bool bold : {false, true})
        for (float line : {14.0f, 30.0f, 60.0f, 120.0f}) {
            Font* font = Font::Get(bold, line);
            ASSERT_NE(font, nullptr);
            for (char c : std::string("0123456789LEVEL+x")) {
                if (const Glyph* g = font->GetGlyph(static_cast<unsigned char>(c)))
                    pages.insert(g->page);
            }
        }
    EXPECT_EQ(pages, std::set<int>{0});
    EXPECT_EQ(Font::Atlas().pageCount(), 1);
}

// The atlas holds each glyph exactly as the font renders it, inside a transparent white
// border, whatever else shares its page.
TEST_F(OffscreenTest, AtlasKeepsEachGlyphRasterExactly) {
    const RasterCase cases[] = {
        {false, 12, '7'}, {false, 40, 'W'}, {true, 40, 'g'}, {true, 96, '0'}, {false, 256, 'Q'},
    };
    if (!TTF_WasInit()) {
        ASSERT_EQ(TTF_Init(), 0);
    }
    for (const RasterCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "bold " << c.bold << " size " << c.bucket);
        // A line height just above the bucket below lands on this bucket.
        Font* font = nullptr;
        for (float line = 1; line < 400 && (!font || font->pixelSize() < c.bucket); line += 1)
            font = Font::Get(c.bold, line);
        ASSERT_NE(font, nullptr);
        ASSERT_EQ(font->pixelSize(), c.bucket);
        const Glyph* g = font->GetGlyph(c.codepoint);
        ASSERT_NE(g, nullptr);

        auto file = Resources::Resolve(c.bold ? "fonts/Comfortaa-Bold" : "fonts/Comfortaa-Regular",
                                       {".ttf"});
        ASSERT_TRUE(file);
        TTF_Font* face = TTF_OpenFont(file->c_str(), c.bucket);
        ASSERT_NE(face, nullptr);
        TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
        SDL_Surface* want = TTF_RenderGlyph32_Blended(face, c.codepoint, {255, 255, 255, 255});
        ASSERT_NE(want, nullptr);
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(want, SDL_PIXELFORMAT_ARGB8888, 0);
        ASSERT_NE(argb, nullptr);

        const SDL_Surface* page = Font::Atlas().pagePixels(g->page);
        const float size = GlyphAtlas::kPageSize;
        int x0 = static_cast<int>(std::lround(g->uv0.x * size));
        int y0 = static_cast<int>(std::lround(g->uv0.y * size));
        EXPECT_EQ(g->width, argb->w);
        EXPECT_EQ(g->height, argb->h);
        EXPECT_EQ(std::lround(g->uv1.x * size) - x0, argb->w);
        int mismatched = 0, border = 0;
        for (int y = -1; y <= argb->h; ++y)
            for (int x = -1; x <= argb->w; ++x) {
                Uint32 got = PixelAt(page, x0 + x, y0 + y);
                bool inside = x >= 0 && y >= 0 && x < argb->w && y < argb->h;
                if (inside)
                    mismatched += got != PixelAt(argb, x, y);
                else
                    border += got != 0x00FFFFFFu;
            }
        EXPECT_EQ(mismatched, 0);
        EXPECT_EQ(border, 0);
        SDL_FreeSurface(argb);
        SDL_FreeSurface(want);
        TTF_CloseFont(face);
    }
}

// A glyph added to a page already on the renderer uploads its own cell, not the page.
TEST_F(OffscreenTest, NewGlyphUploadsOnlyItsCell) {
    Font* font = Font::Get(false, 50);
    ASSERT_NE(font, nullptr);
    const Glyph* first = font->GetGlyph('A');
    ASSERT_NE(first, nullptr);
    ASSERT_NE(font->PageTexture(first->page), nullptr);
    GlyphAtlas& atlas = Font::Atlas();
    for (uint32_t c : {'B', 'C', 'm'}) {
        long long before = atlas.uploadedPixels();
        const Glyph* g = font->GetGlyph(c);
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->page, first->page);
        ASSERT_NE(font->PageTexture(g->page), nullptr);
        EXPECT_EQ(atlas.uploadedPixels() - before,
                  static_cast<long long>(g->width + 2) * static_cast<long long>(g->height + 2));
        // Nothing new, nothing sent.
        before = atlas.uploadedPixels();
        font->PageTexture(g->page);
        EXPECT_EQ(atlas.uploadedPixels(), before);
    }
}

namespace {
std::vector<Uint32> FramePixels(SDL_Renderer* r) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    std::vector<Uint32> pixels(static_cast<size_t>(w) * h);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    return pixels;
}

struct DrawnCase {
    float x, y, scale;
    Color color;
};

// The glyphs of "Level 7" drawn through the font (exact) or straight from the atlas page as
// SDL scales it; the frame's pixels.
std::vector<Uint32> DrawGlyphs(Font& font, const DrawnCase& c, bool throughFont) {
    SDL_Renderer* r = RenderDevice::renderer();
    SDL_SetRenderDrawColor(r, 20, 30, 40, 255);
    SDL_RenderClear(r);
    SpriteBatch batch;
    // Through the font, glyphs are copied into the frame by the engine where it can.
    batch.Begin(r, throughFont ? RenderDevice::targetSurface() : nullptr);
    float pen = c.x;
    for (char ch : std::string("Level 7")) {
        const Glyph* g = font.GetGlyph(static_cast<unsigned char>(ch));
        if (!g) continue;
        if (!g->empty) {
            Vec2 tl{pen + g->xOffset * c.scale, c.y},
                br{tl.x + g->width * c.scale, c.y + g->height * c.scale};
            Vec2 tr{br.x, tl.y}, bl{tl.x, br.y};
            if (throughFont)
                Font::DrawGlyph(batch, g->page, g->uv0, g->uv1, tl, tr, br, bl, c.color);
            else
                batch.Quad(font.PageTexture(g->page), tl, tr, br, bl, g->uv0, g->uv1, c.color);
        }
        pen += g->advance * c.scale;
    }
    batch.End();
    return FramePixels(r);
}
}  // namespace

// On SDL's software renderer a glyph drawn at another size draws from a copy stretched once,
// to the very pixels SDL's own stretch gives (coloured ones with their colour in it); clipped
// at the frame's edge too.
TEST_F(OffscreenTest, StretchedGlyphsDrawTheSamePixelsAsSdlsStretch) {
    const DrawnCase cases[] = {
        {10.3f, 20.6f, 0.37f, {1, 1, 1, 1}},
        {5.0f, 60.0f, 0.5f, {1, 0.8f, 0.2f, 1}},
        {12.7f, 100.2f, 0.81f, {1, 1, 1, 0.6f}},
        {3.5f, 120.9f, 1.3f, {0.3f, 0.9f, 1, 1}},
        {150.4f, 10.0f, 0.6f, {1, 1, 1, 1}},              // runs off the right edge
        {-9.6f, 50.0f, 0.6f, {1, 1, 1, 1}},               // stretched over the left edge
        {40.0f, -14.3f, 1.3f, {1, 1, 1, 0.7f}},           // and over the top, fading
        {-8.2f, -6.7f, 0.81f, {0.3f, 0.9f, 1, 1}},        // coloured over the corner
        {20.25f, 40.0f, 1.0f, {0.1f, 0.05f, 0.2f, 1}},    // coloured at its own size
        {20.0f, 80.0f, 1.0f, {1, 1, 1, 0.5f}},            // fading at its own size
        {30.0f, 70.0f, 1.0f, {0.3f, 0.9f, 1, 0.7f}},      // and coloured while it fades
        {-10.6f, -12.3f, 1.0f, {1, 1, 1, 1}},             // over the frame's top-left corner
        {-7.2f, 30.0f, 1.0f, {1, 1, 1, 0.6f}},            // fading over its left edge
        {150.4f, 130.7f, 1.0f, {1, 1, 1, 1}},             // past its right and bottom edges
        {-12.5f, -9.0f, 1.0f, {0.74f, 0.71f, 0.91f, 1}},  // coloured over its corner
    };
    Font* font = Font::Get(false, 50);
    ASSERT_NE(font, nullptr);
    for (const DrawnCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " at " << c.x << "," << c.y);
        std::vector<Uint32> sdl = DrawGlyphs(*font, c, false);
        // A size's first frames stretch it straight from its page; once it has stayed, it
        // draws from its copy.
        ++Time::frameCount;
        const std::vector<Uint32> first = DrawGlyphs(*font, c, true);
        Time::frameCount += 8;
        const std::vector<Uint32> copied = DrawGlyphs(*font, c, true);
        for (const std::vector<Uint32>* exact : {&first, &copied}) {
            SCOPED_TRACE(exact == &first ? "first frame" : "from its copy");
            ASSERT_EQ(sdl.size(), exact->size());
            // Opaque coloured text has the colour multiplied in before the blend: SDL's blend
            // of a modulated glyph rounds differently, by a level or two.
            const bool baked = c.color.a == 1 && (c.color.r < 1 || c.color.g < 1 || c.color.b < 1);
            const int tolerance = baked ? 2 : 0;
            int differing = 0, inked = 0;
            for (size_t i = 0; i < sdl.size(); ++i) {
                for (int shift = 0; shift < 24; shift += 8) {
                    const int a = (sdl[i] >> shift) & 255, b = ((*exact)[i] >> shift) & 255;
                    if (std::abs(a - b) > tolerance) {
                        ++differing;
                        break;
                    }
                }
                inked += sdl[i] != 0xFF141E28u;
            }
            EXPECT_EQ(differing, 0);
            EXPECT_GT(inked, 20);
        }
    }
    EXPECT_GT(Font::StretchedAtlas().pageCount(), 0);
}

// Text passing through many sizes (a panel popping in) keeps its stretched copies bounded:
// full pages are dropped at a later frame and the copies made again, drawn the same.
TEST_F(OffscreenTest, StretchedCopiesOfTextZoomingThroughSizesStayBounded) {
    Font* font = Font::Get(true, 120);
    ASSERT_NE(font, nullptr);
    const DrawnCase settled{8.0f, 40.0f, 0.42f, {1, 1, 1, 1}};
    const std::vector<Uint32> first = DrawGlyphs(*font, settled, true);
    int most = 0;
    for (int i = 0; i < 160; ++i) {
        for (int frame = 0; frame < 9; ++frame) {  // a slow zoom rests at each size
            ++Time::frameCount;
            DrawGlyphs(*font, {8.0f, 40.0f, 0.3f + i * 0.005f, {1, 1, 1, 1}}, true);
        }
        most = std::max(most, Font::StretchedAtlas().pageCount());
    }
    EXPECT_EQ(most, 4);  // reached the bound, and no further
    ++Time::frameCount;
    EXPECT_EQ(DrawGlyphs(*font, settled, true), first);
}

// Steady text at many sizes (block numbers, labels) settles: every size gets its copy, so a
// frame of it later is the last frame's again and no band of it is drawn. Sizes sharing a
// place in the table of sizes seen must not push each other out every frame.
TEST_F(OffscreenTest, SteadyTextAtManySizesSettles) {
    Font* font = Font::Get(false, 64);
    ASSERT_NE(font, nullptr);
    SDL_Renderer* r = RenderDevice::renderer();
    SDL_Surface* target = RenderDevice::targetSurface();
    ASSERT_TRUE(r && target);
    SpriteBatch batch;
    for (int frame = 0; frame < 12; ++frame) {
        ++Time::frameCount;
        batch.Begin(r, target);
        batch.Backdrop({0, 0, target->w, target->h}, Color{0.1f, 0.1f, 0.2f, 1});
        for (int size = 0; size < 12; ++size) {  // five glyphs at each of twelve sizes
            const float scale = 0.2f + size * 0.023f;
            float pen = 2;
            for (char ch : std::string("Lev17")) {
                const Glyph* g = font->GetGlyph(static_cast<unsigned char>(ch));
                ASSERT_NE(g, nullptr);
                const Vec2 tl{pen, 2.0f + size * 16},
                    br{tl.x + g->width * scale, tl.y + g->height * scale};
                Font::DrawGlyph(batch, g->page, g->uv0, g->uv1, tl, {br.x, tl.y}, br, {tl.x, br.y},
                                Color::White());
                pen += g->advance * scale;
            }
        }
        batch.End();
    }
    EXPECT_EQ(batch.bandsKept(), (target->h + 15) / 16);
}

// Text popping in (a new size each frame, each kept for a few frames as it slows) is
// stretched straight from its page: no copy is made for a size drawn only for a moment, a size
// still drawn eight frames on gets one, and copies left idle go.
TEST_F(OffscreenTest, TextThroughANewSizeEachFrameMakesNoCopies) {
    Font* font = Font::Get(false, 64);
    ASSERT_NE(font, nullptr);
    const GlyphAtlas& copies = Font::StretchedAtlas();
    const long long before = copies.placedPixels();
    for (int i = 0; i < 30; ++i)
        for (int again = 0; again < 1 + i / 10; ++again) {  // a size for up to three frames
            ++Time::frameCount;
            DrawGlyphs(*font, {12.0f, 30.0f, 0.2f + i * 0.05f, {1, 1, 1, 1}}, true);
        }
    EXPECT_EQ(copies.placedPixels(), before);
    Time::frameCount += 6;
    DrawGlyphs(*font, {12.0f, 30.0f, 0.2f + 29 * 0.05f, {1, 1, 1, 1}}, true);
    EXPECT_GT(copies.placedPixels(), before);
    // Once the text is at its own size for ten seconds, the copies' pages go.
    Time::frameCount += 601;
    DrawGlyphs(*font, {12.0f, 30.0f, 1.0f, {1, 1, 1, 1}}, true);
    EXPECT_EQ(copies.pageCount(), 0);
}

// A screen whose text needs more copies than that at once keeps them: dropping them every
// frame would make them all again every frame.
TEST_F(OffscreenTest, StretchedCopiesAScreenNeedsAtOnceAreKept) {
    Font* font = Font::Get(true, 120);
    ASSERT_NE(font, nullptr);
    auto drawScreen = [&] {
        SDL_Renderer* r = RenderDevice::renderer();
        SpriteBatch batch;
        batch.Begin(r);
        for (int i = 0; i < 160; ++i) {
            const float scale = 0.3f + i * 0.004f;
            for (char ch : std::string("0123456789")) {
                const Glyph* g = font->GetGlyph(static_cast<unsigned char>(ch));
                if (!g || g->empty) continue;
                Vec2 tl{10, 10}, br{10 + g->width * scale, 10 + g->height * scale};
                Font::DrawGlyph(batch, g->page, g->uv0, g->uv1, tl, {br.x, tl.y}, br, {tl.x, br.y},
                                {1, 1, 1, 1});
            }
        }
        batch.End();
    };
    for (int frame = 0; frame < 3; ++frame) {
        ++Time::frameCount;
        drawScreen();
    }
    const int pages = Font::StretchedAtlas().pageCount();
    EXPECT_GT(pages, 4);
    const long long uploaded = Font::StretchedAtlas().uploadedPixels();
    for (int frame = 0; frame < 3; ++frame) {
        ++Time::frameCount;
        drawScreen();
    }
    EXPECT_EQ(Font::StretchedAtlas().pageCount(), pages);
    EXPECT_EQ(Font::StretchedAtlas().uploadedPixels(), uploaded);  // nothing made again
}

// Turned text (a title wobbling in) is left to SDL, drawn from textures of the glyphs' cells
// rather than of their whole page: the same pixels, a small part of the upload.
TEST_F(OffscreenTest, TurnedTextDrawsFromItsCellsAsFromItsPage) {
    Font* font = Font::Get(true, 80);
    ASSERT_NE(font, nullptr);
    auto draw = [&](bool throughFont, float angle) {
        SDL_Renderer* r = RenderDevice::renderer();
        SDL_SetRenderDrawColor(r, 20, 30, 40, 255);
        SDL_RenderClear(r);
        SpriteBatch batch;
        batch.Begin(r, throughFont ? RenderDevice::targetSurface() : nullptr);
        const Vec2 along{std::cos(angle), std::sin(angle)}, down{-along.y, along.x};
        Vec2 pen{30.5f, 40.25f};
        for (char ch : std::string("Level 7")) {
            const Glyph* g = font->GetGlyph(static_cast<unsigned char>(ch));
            if (!g) continue;
            if (!g->empty) {
                const Vec2 tl = pen, tr = tl + along * static_cast<float>(g->width),
                           bl = tl + down * static_cast<float>(g->height), br = tr + (bl - tl);
                if (throughFont)
                    Font::DrawGlyph(batch, g->page, g->uv0, g->uv1, tl, tr, br, bl,
                                    {1, 1, 1, 0.9f});
                else
                    batch.Quad(font->PageTexture(g->page), tl, tr, br, bl, g->uv0, g->uv1,
                               {1, 1, 1, 0.9f});
            }
            pen = pen + along * static_cast<float>(g->advance);
        }
        batch.End();
        return FramePixels(r);
    };
    for (float angle : {0.07f, -0.21f, 0.6f}) {
        SCOPED_TRACE(angle);
        Time::frameCount += 200;  // every texture made before is idle: dropped as it draws
        const long long before = Font::Atlas().uploadedPixels();
        const std::vector<Uint32> cells = draw(true, angle);
        EXPECT_LT(Font::Atlas().uploadedPixels() - before, 6 * 100 * 100);
        const std::vector<Uint32> page = draw(false, angle);
        int differing = 0, inked = 0;
        for (size_t i = 0; i < page.size(); ++i) {
            differing += page[i] != cells[i];
            inked += page[i] != 0xFF141E28u;
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(inked, 500);
    }
}

// Where the engine copies glyphs itself, a page's texture exists only while some text is left
// to SDL (turned text here; fading text the engine colours itself): made when it comes, gone a
// while after.
TEST_F(OffscreenTest, PageTexturesLiveOnlyWhileSdlDrawsText) {
    Font* font = Font::Get(false, 40);
    ASSERT_NE(font, nullptr);
    const Glyph* g = font->GetGlyph('A');
    ASSERT_TRUE(g && !g->empty);
    auto drawFrame = [&](Color color, bool turned = false) {
        ++Time::frameCount;
        SpriteBatch batch;
        batch.Begin(RenderDevice::renderer(), RenderDevice::targetSurface());
        const Vec2 tl{20, 20}, br{20.0f + g->width, 20.0f + g->height};
        const Vec2 lean{turned ? 3.0f : 0.0f, 0};
        Font::DrawGlyph(batch, g->page, g->uv0, g->uv1, tl + lean, {br.x + lean.x, tl.y}, br,
                        {tl.x, br.y}, color);
        batch.End();
    };
    for (int i = 0; i < 3; ++i) drawFrame(Color::White());
    drawFrame({1, 1, 1, 0.5f});
    EXPECT_EQ(Font::Atlas().textureCount(), 0);
    drawFrame(Color::White(), true);
    EXPECT_EQ(Font::Atlas().textureCount(), 1);
    for (int i = 0; i < 100; ++i) drawFrame(Color::White());
    EXPECT_EQ(Font::Atlas().textureCount(), 1);
    for (int i = 0; i < 100; ++i) drawFrame(Color::White());
    EXPECT_EQ(Font::Atlas().textureCount(), 0);
}
