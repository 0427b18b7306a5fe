#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/render/TextAnchor.h"
#include "engine/render/TextLayout.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

// Text in world space (labels on blocks, the ball count), drawn through the glyph atlas.
// Size rule: one line is fontSize * characterSize / 4 world units high (the defaults give a
// one-unit line), times the transform's world scale. `anchor` says which point of the text
// block sits on the transform's position; `alignment` lines the lines up with each other.
class TextMesh : public WorldRenderer {
  public:
    int fontSize = 40;
    float characterSize = 0.1f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;

    TextMesh() = default;
    explicit TextMesh(std::string text) : text_(std::move(text)) {}

    void SetText(std::string text);
    const std::string& text() const { return text_; }
    // World height of one line, before the transform's scale.
    float lineHeight() const { return fontSize * characterSize / 4.0f; }
    // Size of the laid-out block in world units (before the transform's scale).
    Vec2 bounds();

    bool drawVisible() const override;
    void DrawWorld(const WorldView& view) override;

  private:
    void Relayout(float pixelHeight);

    std::string text_;
    TextLayout layout_;
    // What the layout was built for.
    std::string laidText_;
    int laidBucket_ = 0;
    bool laidBold_ = false;
    TextAlignment laidAlignment_ = TextAlignment::Center;
    float laidLineHeight_ = 0;
    bool laidValid_ = false;
};

}  // namespace engine
