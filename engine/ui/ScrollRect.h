#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

// A vertical scroll view: content moves inside viewport (default: this object's rectangle),
// dragged by the pointer, flung on release with deceleration, pulled back elastically past
// the edges, moved by the mouse wheel (clamped) or programmatically. Runs in unscaled time so
// it moves while the game is paused. Pair the viewport with a RectMask2D to clip.
class ScrollRect : public Component {
  public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float elasticity = 0.1f;          // seconds to settle back inside
    float scrollSensitivity = 60;     // reference units per wheel step
    UIEvent<float> onValueChanged;    // verticalNormalizedPosition after a move

    ~ScrollRect() override;
    float verticalNormalizedPosition();  // 1 = top, 0 = bottom
    void SetVerticalNormalizedPosition(float value);
    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    // Pointer routing (UISystem), canvas-space positions.
    void BeginDrag(Vec2 canvasPoint);
    void Drag(Vec2 canvasPoint);
    void EndDrag();
    void Scroll(float wheelSteps);

  protected:
    void LateUpdate() override;

  private:
    RectTransform* view() const;
    void UpdateBounds();
    float CalculateOffset(float delta) const;
    void SetContentY(float y);
    float ContentY() const;
    float PointerInView(Vec2 canvasPoint) const;

    void Sample();
    float ReleaseVelocity() const;

    Rect viewBounds_, contentBounds_;
    // Recent content positions while dragging, for the speed of a fling.
    struct DragSample {
        double time = 0;
        float y = 0;
    };
    DragSample samples_[8];
    int sampleCount_ = 0, sampleNext_ = 0;
    Vec2 velocity_;
    bool dragging_ = false;
    float dragStartPointer_ = 0, dragStartContent_ = 0;
};

}  // namespace engine
