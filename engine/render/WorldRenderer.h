#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ColorTarget.h"
#include "engine/render/WorldDrawable.h"

namespace engine {

// What the world's tinted drawings (sprites, world text) share: a tint that animations can
// change, a sorting order, and their place in the render system's list from Awake on.
class WorldRenderer : public Component, public ColorTarget, public WorldDrawable {
  public:
    Color color = Color::White();
    int sortingOrder = 0;

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    int drawOrder() const override { return sortingOrder; }

  protected:
    void Awake() override { RegisterDrawable(*this); }
};

}  // namespace engine
