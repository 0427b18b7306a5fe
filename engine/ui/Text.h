#pragma once
#include <algorithm>
#include <string>

#include "engine/render/TextAnchor.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

// An interface label drawn through the glyph atlas. fontSize is the line height in reference
// units; alignment places the block in the rectangle and lines it up; wrap breaks lines at
// the rectangle's width; bestFit picks the largest size from maxSize down to minSize that
// fits the rectangle. Labels do not catch the pointer unless raycastTarget is set.
class Text : public Graphic {
  public:
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bestFit = false;
    int minSize = 10, maxSize = 40;
    bool bold = false;
    float lineSpacing = 1;

    Text() { raycastTarget = false; }
    explicit Text(std::string text, int size = 40) : Text() {
        text_ = std::move(text);
        fontSize = size;
    }

    void SetText(std::string text) { text_ = std::move(text); }
    const std::string& text() const { return text_; }
    // Size of the laid-out text in reference units, and the size best fit chose.
    Vec2 preferredSize();
    int appliedFontSize();

    void Draw(const CanvasDraw& draw, const Affine2D& localToCanvas, const Rect& rect) override;
    // A line that does not fit may run past the rectangle's ends.
    float Overhang(const Rect& rect) const override {
        return std::max(rect.width, rect.height) + static_cast<float>(fontSize);
    }

  private:
    void Relayout(float pixelsPerUnit, Vec2 rectSize);

    std::string text_;
    TextLayout layout_;
    std::string laidText_;
    int laidBucket_ = 0, laidSize_ = 0, laidFontSize_ = 0, laidMin_ = 0, laidMax_ = 0;
    float laidWidth_ = -1, laidHeight_ = -1, laidSpacing_ = 1;
    float laidPixelsPerUnit_ = 0;  // glyph places belong to the font chosen at this scale
    bool laidBold_ = false, laidWrap_ = false, laidBestFit_ = false;
    TextAlignment laidAlign_ = TextAlignment::Left;
    bool laidValid_ = false;
    Font* laidFont_ = nullptr;  // the glyph pages the laid-out quads point into
};

}  // namespace engine
