#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Folders.h"
#include "engine/render/Font.h"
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
