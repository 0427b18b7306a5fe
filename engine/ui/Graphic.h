#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"
#include "engine/render/ColorTarget.h"
#include "engine/render/Rect.h"

namespace engine {

class SpriteBatch;
class RectTransform;

// What a graphic needs to draw: the batch, canvas space to renderer pixels, and the
// inherited alpha (canvas groups).
struct CanvasDraw {
    SpriteBatch* batch = nullptr;
    Affine2D toPixels;  // canvas space to renderer pixels (top-left origin)
    float pixelsPerUnit = 1;
    float alpha = 1;
};

// Base of everything drawn on a canvas: a colour (ColorTarget for animations), a state tint
// that controls multiply in (a button's pressed look) and whether it catches the pointer.
class Graphic : public Component, public ColorTarget {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    // Multiplied into the colour when drawn; set by controls, not by game code.
    void SetStateTint(Color tint) { tint_ = tint; }
    Color stateTint() const { return tint_; }
    Color drawColor(float alpha) const {
        return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * alpha};
    }

    RectTransform* rectTransform() const;
    // How far outside its rectangle it may draw, in the rectangle's units: lets a masked list
    // skip what lies wholly outside its mask.
    virtual float Overhang(const Rect& /*rect*/) const { return 0; }
    // Draws its local rectangle; localToCanvas maps the rectangle's space to canvas space.
    virtual void Draw(const CanvasDraw& draw, const Affine2D& localToCanvas, const Rect& rect) = 0;

  protected:
    void Awake() override;

  private:
    Color tint_ = Color::White();
};

}  // namespace engine
