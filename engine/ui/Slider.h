#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue, dragged by the pointer along the slide area (the
// handle's parent rectangle, else the slider's own). fillRect's anchors follow the value
// from the minimum end; handleRect sits at the value.
class Slider : public Component {
  public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    SliderDirection direction = SliderDirection::LeftToRight;
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    UIEvent<float> onValueChanged;

    ~Slider() override;
    float value() const { return value_; }
    void SetValue(float v);  // clamps, rounds when wholeNumbers; notifies on change
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(minValue + n * (maxValue - minValue)); }
    bool isDragging() const { return dragging_; }
    bool IsInteractable() const;

    // Pointer routing (UISystem), canvas-space positions.
    void PointerDown(Vec2 canvasPoint);
    void PointerDrag(Vec2 canvasPoint);
    void PointerUp();

  protected:
    void LateUpdate() override { UpdateVisuals(); }
    void Start() override { UpdateVisuals(); }

  private:
    float Clamped(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vec2 canvasPoint);

    float value_ = 0;
    bool dragging_ = false;
};

}  // namespace engine
