/*
 * Draws a text block at a transform, keeping its glyph layout between frames. DrawWorld works out
 * the line height on screen, has Relayout rebuild the layout if something it depends on has
 * changed, then maps each quad through the scaled and turned axes to pixels.
 */
#include "engine/render/TextMesh.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/SpriteBatch.h"

namespace engine {

void TextMesh::SetText(std::string text) {
    text_ = std::move(text);
}

bool TextMesh::drawVisible() const {
    return isActiveAndEnabled() && color.a > 0 && !text_.empty();
}

void TextMesh::Relayout(float pixelHeight) {
    Font* font = Font::Get(bold, pixelHeight);
    if (!font) return;
    float lh = lineHeight();
    // The font's own pixelSize is compared, not the height asked for, so a zoom that gets the same
    // font size keeps the layout.
    if (laidValid_ && laidText_ == text_ && laidBucket_ == font->pixelSize() && laidBold_ == bold &&
        laidAlignment_ == alignment && laidLineHeight_ == lh)
        return;
    // Dividing by the font's line height makes one line lh units high at whatever raster size was
    // picked: lh 1 and a 50-pixel line give 0.02 units per pixel. The -1 turns wrapping off.
    layout_.Build(text_, *font, lh / font->lineHeight(), -1, alignment);
    laidText_ = text_;
    laidBucket_ = font->pixelSize();
    laidBold_ = bold;
    laidAlignment_ = alignment;
    laidLineHeight_ = lh;
    laidValid_ = true;
}

Vec2 TextMesh::bounds() {
    if (!laidValid_) Relayout(40);
    return layout_.size();
}

void TextMesh::DrawWorld(const WorldView& view) {
    const Transform& t = transform();
    Vec2 scale = t.lossyScale();
    float pixelHeight = lineHeight() * std::fabs(scale.y) * view.pixelsPerUnit;
    if (pixelHeight < 1) return;
    Relayout(pixelHeight);
    if (!laidValid_ || layout_.empty()) return;
    Vec2 size = layout_.size();
    // The anchor point of the block, in layout space (top-left origin, y up).
    Vec2 anchorPt{AnchorX(anchor) * size.x, -(1.0f - AnchorY(anchor)) * size.y};
    Vec2 p = t.position().xy();
    float rot = t.rotation();
    // The layout is built without the transform's scale, so the scale enters here, through the
    // axes.
    Vec2 ax{scale.x, 0}, ay{0, scale.y};
    if (rot != 0) {
        ax = Rotate(ax, rot);
        ay = Rotate(ay, rot);
    }
    auto toPx = [&](float x, float y) {
        x -= anchorPt.x;
        y -= anchorPt.y;
        return view.ToPixels({p.x + ax.x * x + ay.x * y, p.y + ax.y * x + ay.y * y});
    };
    for (const GlyphQuad& q : layout_.quads())
        Font::DrawGlyph(*view.batch, q.page, q.uv0, q.uv1, toPx(q.min.x, q.max.y),
                        toPx(q.max.x, q.max.y), toPx(q.max.x, q.min.y), toPx(q.min.x, q.min.y),
                        color);
}

}  // namespace engine
