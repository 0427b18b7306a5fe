#pragma once
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

// Draws a picture in world space: `size` world units, centred on the transform, rotated and
// scaled by the transform's world rotation and scale, tinted by `color` (alpha included).
// A null sprite draws a plain tinted rectangle. Hidden when its object is inactive or the
// component is disabled.
class SpriteRenderer : public WorldRenderer {
  public:
    SpriteRef sprite;
    Vec2 size{1, 1};
    bool flipX = false;
    bool flipY = false;

    SpriteRenderer() = default;
    explicit SpriteRenderer(SpriteRef s, Vec2 worldSize = {1, 1}, Color c = Color::White())
        : sprite(std::move(s)), size(worldSize) {
        color = c;
    }

    bool drawVisible() const override;
    void DrawWorld(const WorldView& view) override;
};

}  // namespace engine
