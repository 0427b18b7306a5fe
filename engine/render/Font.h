#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GlyphAtlas.h"

struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class SpriteBatch;

// One rasterised glyph in an atlas page; metrics in raster pixels.
struct Glyph {
    int page = 0;
    Vec2 uv0, uv1;                // top-left and bottom-right texture coordinates
    float width = 0, height = 0;  // cell size (height = the font's line height)
    float advance = 0;
    float xOffset = 0;   // cell's left edge from the pen position
    bool empty = false;  // nothing to draw (white space)
};

// The game's font face at one raster size. Glyphs are rasterised once, on first use, into the
// atlas every size and style shares; text is drawn as quads cut from it, so changing a
// label's text rasterises nothing already seen. Sizes are bucketed, so a few faces serve
// every label size.
class Font {
  public:
    // The shared font for a style whose line is at least that many pixels high (the point
    // size is rounded up to a bucket). nullptr (and one logged error) when the face cannot be
    // opened.
    static Font* Get(bool bold, float lineHeightPixels);
    static int BucketFor(float pointSize);
    // Total glyphs rasterised by every font since start (tests).
    static int glyphsRasterised();
    // Face files; defaults are the shipped fonts ("fonts/Comfortaa-Regular"/"-Bold").
    static void SetFaceResource(bool bold, const std::string& resourcePath);
    // The atlas all fonts draw from.
    static GlyphAtlas& Atlas();
    // Glyphs kept stretched to their drawn pixel sizes, for SDL's software renderer.
    static const GlyphAtlas& StretchedAtlas();
    // Adds one glyph quad (corners in pixels, uv on the glyph's atlas page) to the batch.
    static void DrawGlyph(SpriteBatch& batch, int page, Vec2 uv0, Vec2 uv1, Vec2 tl, Vec2 tr,
                          Vec2 br, Vec2 bl, Color color);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int pixelSize() const { return pixelSize_; }
    float lineHeight() const { return lineHeight_; }
    float ascent() const { return ascent_; }
    // nullptr for a code point the face cannot draw and no fallback '?'.
    const Glyph* GetGlyph(uint32_t codepoint);
    float Kerning(uint32_t previous, uint32_t next) const;
    SDL_Texture* PageTexture(int page) { return Atlas().PageTexture(page); }

  private:
    static Font* Open(bool bold, int bucket);
    Font(TTF_Font* face, int pixelSize);
    TTF_Font* face_ = nullptr;
    int pixelSize_ = 0;
    float lineHeight_ = 0, ascent_ = 0;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::vector<uint32_t> missing_;
};

}  // namespace engine
