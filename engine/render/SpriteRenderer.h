#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ColorTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldDrawable.h"

namespace engine {

// Draws a picture in world space: `size` world units, centred on the transform, rotated and
// scaled by the transform's world rotation and scale, tinted by `color` (alpha included).
// A null sprite draws a plain tinted rectangle. Hidden when its object is inactive or the
// component is disabled.
class SpriteRenderer : public Component, public ColorTarget, public WorldDrawable {
  public:
    SpriteRef sprite;
    Color color = Color::White();
    int sortingOrder = 0;
    Vec2 size{1, 1};
    bool flipX = false;
    bool flipY = false;

    SpriteRenderer() = default;
    explicit SpriteRenderer(SpriteRef s, Vec2 worldSize = {1, 1}, Color c = Color::White())
        : sprite(std::move(s)), color(c), size(worldSize) {}

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }

    int drawOrder() const override { return sortingOrder; }
    bool drawVisible() const override;
    void DrawWorld(const WorldView& view) override;

  protected:
    void Awake() override { RegisterDrawable(*this); }
};

}  // namespace engine
