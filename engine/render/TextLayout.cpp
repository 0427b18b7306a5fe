/*
 * Turns UTF-8 text into positioned glyph quads in two passes. The first decodes the text and
 * places glyphs along a pen in raster pixels, breaking lines at '\n' or at the wrap width; the
 * second, once the widest line is known, aligns each line, stacks them and converts to layout
 * units with y up. Lines refer to their quads by index range, so the quads of a line must stay
 * contiguous.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/render/Font.h"

namespace engine {

void DecodeUtf8(const std::string& text, std::vector<uint32_t>& out) {
    out.clear();
    size_t i = 0, n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte give the number of bytes that follow: 0xC3 >> 5 is 6, so
        // one. A stray continuation byte such as 0x80 matches no case and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = extra == 0   ? c
                      : extra == 1 ? (c & 0x1F)
                      : extra == 2 ? (c & 0x0F)
                                   : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 0x29 makes
            // 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh
            // and a valid character there is kept.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
}

void TextLayout::Build(const std::string& text, Font& font, float unitsPerPixel, float wrapWidth,
                       TextAlignment alignment, float lineSpacing) {
    DecodeUtf8(text, codepoints_);
    quads_.clear();
    lines_.clear();
    const float lineStep = font.lineHeight() * lineSpacing;
    const float wrapPx = wrapWidth > 0 ? wrapWidth / unitsPerPixel : -1;

    // Layout in raster pixels, y down from the block's top; scaled at the end.
    Line line;
    float pen = 0;
    int wordStart = -1;      // first quad of the current word, -1 when the line has no break
    float wordStartPen = 0;  // pen where that word starts
    float widthBeforeWord = 0;
    uint32_t prev = 0;
    auto newLine = [&]() {
        lines_.push_back(line);
        line = Line{};
        line.firstQuad = static_cast<int>(quads_.size());
        pen = 0;
        prev = 0;
        wordStart = -1;
    };
    for (uint32_t cp : codepoints_) {
        if (cp == '\n') {
            newLine();
            continue;
        }
        if (cp == '\r') continue;
        const Glyph* g = font.GetGlyph(cp);
        if (!g) continue;
        if (prev) pen += font.Kerning(prev, cp);
        prev = cp;
        if (cp == ' ') {
            // Spaces never add to line.width, so a line that breaks here is aligned by its visible
            // text, without the trailing space.
            widthBeforeWord = line.width;
            pen += g->advance;
            wordStart = static_cast<int>(quads_.size());
            wordStartPen = pen;
            continue;
        }
        // Half a pixel of slack absorbs rounding. The quadCount test lets a glyph wider than the
        // wrap width stay on its line instead of leaving an empty one before it.
        if (wrapPx > 0 && pen + g->advance > wrapPx + 0.5f && line.quadCount > 0) {
            if (wordStart >= 0 && wordStart > line.firstQuad) {
                // Move the word that overflows to the next line.
                int moved = static_cast<int>(quads_.size()) - wordStart;
                // With 10-pixel glyphs, no kerning and a wrap of 50, "abc def" overflows at 'e'
                // with the pen at 50. The 'd' quad moves from x 40 to 0, the first line keeps 3
                // quads and width 30, and the pen goes on from 10.
                line.quadCount -= moved;
                line.width = widthBeforeWord;
                lines_.push_back(line);
                line = Line{};
                line.firstQuad = wordStart;
                line.quadCount = moved;
                for (int q = wordStart; q < static_cast<int>(quads_.size()); ++q) {
                    quads_[q].min.x -= wordStartPen;
                    quads_[q].max.x -= wordStartPen;
                }
                pen -= wordStartPen;
                line.width = pen;
                wordStart = -1;
            } else {
                // newLine clears prev, but this glyph opens the new line and the next one must
                // still be kerned against it.
                uint32_t keep = prev;
                newLine();
                prev = keep;
            }
        }
        if (!g->empty) {
            GlyphQuad q;
            q.min = {pen + g->xOffset, 0};
            q.max = {pen + g->xOffset + g->width, g->height};
            q.uv0 = g->uv0;
            q.uv1 = g->uv1;
            q.page = g->page;
            quads_.push_back(q);
            ++line.quadCount;
        }
        pen += g->advance;
        line.width = pen;
    }
    // The last line has no break to close it, so it is added here; empty text therefore counts as
    // one line.
    lines_.push_back(line);

    float widest = 0;
    for (const Line& l : lines_) widest = std::max(widest, l.width);
    float align = alignment == TextAlignment::Left     ? 0
                  : alignment == TextAlignment::Center ? 0.5f
                                                       : 1;
    for (size_t li = 0; li < lines_.size(); ++li) {
        const Line& l = lines_[li];
        float dx = (widest - l.width) * align;
        float top = li * lineStep;
        for (int q = l.firstQuad; q < l.firstQuad + l.quadCount; ++q) {
            GlyphQuad& g = quads_[q];
            float y0 = top + g.min.y, y1 = top + g.max.y;
            // Negating y turns the lower edge into the smaller value, so y1 goes to min and y0 to
            // max.
            g.min = {(g.min.x + dx) * unitsPerPixel, -y1 * unitsPerPixel};
            g.max = {(g.max.x + dx) * unitsPerPixel, -y0 * unitsPerPixel};
        }
    }
    lineCount_ = static_cast<int>(lines_.size());
    // The last line adds its own height, not a whole step: 3 lines of height 20 at spacing 1.5
    // give 2 * 30 + 20 = 80.
    float height = lineCount_ > 0 ? (lineCount_ - 1) * lineStep + font.lineHeight() : 0;
    size_ = {widest * unitsPerPixel, height * unitsPerPixel};
}

}  // namespace engine
