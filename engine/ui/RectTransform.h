#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"
#include "engine/render/Rect.h"

namespace engine {

class Canvas;

// The rectangle of an interface object, placed in its parent's rectangle (or the canvas).
// The anchors are fractions of the parent rectangle; the anchored position — the object's
// transform().localPosition() x, y — is the pivot's offset from the anchor reference point;
// sizeDelta is the size beyond the anchors' span. The transform's local rotation and scale
// turn and scale the rectangle about its pivot, so tweens work as for world objects.
// Units are canvas reference units.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    // Local rectangle: the pivot at the origin.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // Bounds in canvas space (bottom-left origin, reference units).
    Rect worldRect() const;

    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Sets sizeDelta so the rectangle has that size under the current anchors.
    void SetSize(Vec2 size);
    // Anchors at the parent's corners with these insets from its edges.
    void Stretch(float left, float bottom, float right, float top);
    // Edges relative to the anchors (Unity's offsetMin/offsetMax).
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);

    RectTransform* parentRect() const;
    Canvas* canvas() const;  // the root canvas above (or on) this object
    // Local space (pivot origin) to canvas space, through every parent.
    Affine2D LocalToCanvas() const;
    // The same for a child of this rectangle with the given child anchors.
    Affine2D ChildToCanvas(const RectTransform& child, const Affine2D& mine) const;
    Vec2 CanvasToLocal(Vec2 canvasPoint) const;
    bool ContainsCanvasPoint(Vec2 canvasPoint) const;
    // The pivot's position in the parent's local space.
    Vec2 PositionInParent() const;
    // The same two computed from a known parent rectangle (tree walks).
    Rect RectIn(Vec2 parentSize) const;
    Vec2 PositionIn(const Rect& parentRect) const;
    Affine2D LocalMatrixIn(const Rect& parentRect) const;

  private:
    // The canvas on this object, if any: layout asks for every rectangle, so the answer is
    // kept until a canvas is made or goes.
    const Canvas* OwnCanvas() const;
    mutable const Canvas* ownCanvas_ = nullptr;
    mutable uint64_t canvasEpoch_ = 0;
};

// Adds a RectTransform (or returns the one there).
RectTransform* AddRect(GameObject& object);

}  // namespace engine
