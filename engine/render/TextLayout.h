#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextAnchor.h"

namespace engine {

class Font;

// One glyph quad of a laid-out text, in layout units with y up; the block's top-left corner
// is the origin, so every y is <= 0.
struct GlyphQuad {
    Vec2 min, max;
    Vec2 uv0, uv1;
    int page = 0;
};

// Lays text out into glyph quads: UTF-8, '\n' breaks, optional word wrap at a width,
// line alignment. Buffers are reused, so laying out the same-sized text again allocates
// nothing. `unitsPerPixel` scales raster pixels into layout units.
class TextLayout {
  public:
    // Room for a short label from the start: pooled objects (a block's number) are made
    // before play and first laid out in a volley.
    TextLayout() {
        codepoints_.reserve(8);
        quads_.reserve(8);
        lines_.reserve(2);
    }
    void Build(const std::string& text, Font& font, float unitsPerPixel, float wrapWidth,
               TextAlignment alignment, float lineSpacing = 1);
    const std::vector<GlyphQuad>& quads() const { return quads_; }
    Vec2 size() const { return size_; }  // width of the widest line, height of all lines
    int lineCount() const { return lineCount_; }
    bool empty() const { return quads_.empty(); }

  private:
    struct Line {
        int firstQuad = 0, quadCount = 0;
        float width = 0;
    };
    std::vector<uint32_t> codepoints_;
    std::vector<GlyphQuad> quads_;
    std::vector<Line> lines_;
    Vec2 size_;
    int lineCount_ = 0;
};

// Decodes UTF-8 into code points (malformed bytes become U+FFFD).
void DecodeUtf8(const std::string& text, std::vector<uint32_t>& out);

}  // namespace engine
