/*
 * Lays out a string with a font picked for the current pixel scale and draws its glyph quads.
 * Draw, preferredSize and appliedFontSize all go through Relayout, which rebuilds the one cached
 * layout only when an input differs from those stored in the laid fields. Draw takes the scale
 * from its matrix and preferredSize takes it from the canvas, so when the two scales differ each
 * call replaces the other's layout.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Text::Relayout(float pixelsPerUnit, Vec2 rectSize) {
    int top = bestFit ? std::max(maxSize, 1) : std::max(fontSize, 1);
    // A minSize above maxSize is cut to top, which also keeps the clamp's bounds in order.
    int bottom = bestFit ? std::clamp(minSize, 1, top) : top;
    // The font of the largest size serves the cache check; best fit may settle on another. Without
    // a font the previous layout stays as it was.
    Font* font = Font::Get(bold, top * pixelsPerUnit);
    if (!font) return;
    // The scale is part of the key: best fit may pick another font at another scale even
    // where the largest size's font is the same, and the glyph places are that font's.
    if (laidValid_ && laidText_ == text_ && laidBucket_ == font->pixelSize() &&
        laidPixelsPerUnit_ == pixelsPerUnit && laidFontSize_ == fontSize && laidMin_ == minSize &&
        laidMax_ == maxSize && laidWidth_ == rectSize.x && laidHeight_ == rectSize.y &&
        laidSpacing_ == lineSpacing && laidBold_ == bold && laidWrap_ == wrap &&
        laidBestFit_ == bestFit && laidAlign_ == AlignmentOf(alignment))
        return;
    TextAlignment align = AlignmentOf(alignment);
    float wrapWidth = wrap ? rectSize.x : -1;
    int size = top;
    Font* f = nullptr;
    // Without bestFit this runs once. Otherwise each step drops a twelfth, at least 1: 40, 37, 34,
    // 32 and so on. At bottom the text is accepted even if it does not fit.
    while (true) {
        f = Font::Get(bold, size * pixelsPerUnit);
        if (!f) return;
        layout_.Build(text_, *f, size / f->lineHeight(), wrapWidth, align, lineSpacing);
        Vec2 s = layout_.size();
        // Half a unit of slack absorbs rounding. Width is tested only without wrap, since wrapped
        // lines already break at the rectangle's width.
        bool fits = s.y <= rectSize.y + 0.5f && (wrap || s.x <= rectSize.x + 0.5f);
        if (!bestFit || fits || size <= bottom) break;
        size = std::max(bottom, size - std::max(1, size / 12));
    }
    // The key is stored only after a completed build. An input newly added to the layout must be
    // both stored here and compared above, or changing it leaves stale text.
    laidText_ = text_;
    laidBucket_ = font->pixelSize();
    laidPixelsPerUnit_ = pixelsPerUnit;
    laidSize_ = size;
    laidFont_ = f;
    laidFontSize_ = fontSize;
    laidMin_ = minSize;
    laidMax_ = maxSize;
    laidWidth_ = rectSize.x;
    laidHeight_ = rectSize.y;
    laidSpacing_ = lineSpacing;
    laidBold_ = bold;
    laidWrap_ = wrap;
    laidBestFit_ = bestFit;
    laidAlign_ = align;
    laidValid_ = true;
}

Vec2 Text::preferredSize() {
    auto* rt = rectTransform();
    Relayout(Canvas::scaleFactor(), rt ? rt->rect().size() : Vec2{1e6f, 1e6f});
    return layout_.size();
}

int Text::appliedFontSize() {
    // Called for its effect: it brings laidSize_ up to date.
    preferredSize();
    return laidSize_;
}

void Text::Draw(const CanvasDraw& draw, const Affine2D& localToCanvas, const Rect& rect) {
    Color c = drawColor(draw.alpha);
    if (c.a <= 0 || text_.empty()) return;
    Affine2D px = draw.toPixels * localToCanvas;
    // The length of (c, d) gives the scale without the rotation: a scale of 2 turned by 90 degrees
    // still yields 2.
    float sy = std::sqrt(px.c * px.c + px.d * px.d);
    Relayout(sy, rect.size());
    if (!laidValid_ || layout_.empty()) return;
    if (!laidFont_) return;
    Vec2 size = layout_.size();
    float left = rect.x + AnchorX(alignment) * (rect.width - size.x);
    // Y grows upwards and the block hangs from top. With height 60, text height 40 and an anchor
    // of 0.5, top lies 10 below the upper edge.
    float top = rect.y + rect.height - (1.0f - AnchorY(alignment)) * (rect.height - size.y);
    for (const GlyphQuad& q : layout_.quads()) {
        float x0 = left + q.min.x, x1 = left + q.max.x, y0 = top + q.min.y, y1 = top + q.max.y;
        Font::DrawGlyph(*draw.batch, q.page, q.uv0, q.uv1, px.Apply({x0, y1}), px.Apply({x1, y1}),
                        px.Apply({x1, y0}), px.Apply({x0, y0}), c);
    }
}

}  // namespace engine
