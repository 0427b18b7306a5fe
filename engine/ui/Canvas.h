#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/WorldDrawable.h"

namespace engine {

class SpriteBatch;
struct Affine2D;

// Root of an interface tree, laid out on a 1080 x 1920 reference and scaled to the content
// area by its width: scale = content width / 1080, so a taller screen gives a taller canvas
// (more reference units high), never a narrower one. Canvas space has its origin at the
// bottom left. The canvas's own RectTransform covers the whole canvas. Every object below it
// needs a RectTransform (UIFactory::Object or AddRect); one without is reported and skipped.
class Canvas : public Component, public ScreenLayer {
  public:
    Canvas();
    ~Canvas() override;
    // Changes whenever a canvas is made or destroyed (for look-ups kept meanwhile).
    static uint64_t epoch();
    // Every canvas that has woken (interface routing).
    static const std::vector<Canvas*>& all();

    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    int sortingOrder = 0;

    // Applies every layout group of every canvas now.
    static void ForceUpdateCanvases();
    // Content-area pixels (bottom-left) to canvas units (bottom-left), and back.
    static Vec2 ScreenToCanvas(Vec2 screenPx);
    static Vec2 CanvasToScreen(Vec2 canvasPoint);
    static float scaleFactor();  // pixels per reference unit
    static Vec2 canvasSize();    // in reference units
    Vec2 size() const { return canvasSize(); }

    // Lays out this canvas's layout groups.
    void UpdateLayout();
    bool isRootCanvas() const;

    int layerOrder() const override { return sortingOrder; }
    bool layerVisible() const override;
    void DrawLayer(SpriteBatch& batch) override;

  protected:
    void Awake() override;
};

}  // namespace engine
