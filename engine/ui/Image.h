#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };

// A picture (or a plain colour when sprite is null) filling its rectangle.
// Sliced draws the sprite's nine-slice border at one reference unit per source pixel
// (divided by pixelsPerUnitMultiplier), shrunk when the rectangle is too small for it.
// fillAmount < 1 shows only that fraction from the left (bars): Simple and Filled crop the
// picture, Sliced shortens the panel keeping its rounded ends.
class Image : public Graphic {
  public:
    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    float fillAmount = 1;
    float pixelsPerUnitMultiplier = 1;

    Image() = default;
    explicit Image(SpriteRef s, Color c = Color::White()) : sprite(std::move(s)) { color = c; }

    void Draw(const CanvasDraw& draw, const Affine2D& localToCanvas, const Rect& rect) override;
};

}  // namespace engine
