/*
 * Turns pointer positions into a value within the range, and the value into anchors for the fill
 * and handle rectangles. A press or drag runs through SetFromPointer and SetNormalizedValue to
 * SetValue, which clamps, stores, updates the anchors and then notifies. UpdateVisuals also runs
 * from Start and LateUpdate, so a range or direction changed directly on the public fields shows
 * without a setter call.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

// The pointer routing holds raw pointers to controls, so it must drop this one before the object
// goes.
Slider::~Slider() {
    UISystem::Forget(this);
}

bool Slider::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    return CanvasGroup::AllowInteraction(gameObject());
}

float Slider::Clamped(float v) const {
    // The ends are sorted because a range may run backwards, and the clamp needs them in order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN and both infinities become the lower end, so value_ never holds them.
    if (!std::isfinite(v)) v = lo;
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero. A backwards range works: from 10 to 0, a value of 7.5 gives
    // -2.5 / -10 = 0.25.
    if (maxValue == minValue) return 0;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetValue(float v) {
    v = Clamped(v);
    // Compared after clamping, so dragging on past an end does not notify again.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamped(v);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    // This correction is silent: listeners are not called.
    value_ = Clamped(value_);  // the range may have changed
    float n = normalizedValue();
    bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // At n = 0.25, LeftToRight fills 0 to 0.25 and RightToLeft fills 0.75 to 1; the other axis
    // stays at full span.
    if (fillRect) {
        Vec2 lo{0, 0}, hi{1, 1};
        float& a = horizontal ? lo.x : lo.y;
        float& b = horizontal ? hi.x : hi.y;
        if (reversed)
            a = 1 - n;
        else
            b = n;
        fillRect->SetAnchors(lo, hi);
    }
    if (handleRect) {
        // Both anchors share one coordinate along the slide, so the handle's own size sets its
        // extent there, while it spans the area crosswise.
        float at = reversed ? 1 - n : n;
        Vec2 lo = horizontal ? Vec2{at, 0} : Vec2{0, at};
        Vec2 hi = horizontal ? Vec2{at, 1} : Vec2{1, at};
        handleRect->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(Vec2 canvasPoint) {
    // Measured in the rectangle that the handle's anchors refer to, so the handle's anchor lands
    // under the pointer. With r.x = -100, width 200 and local.x = 50, n is 150 / 200 = 0.75.
    RectTransform* area = handleRect ? handleRect->parentRect() : nullptr;
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    Vec2 local = area->CanvasToLocal(canvasPoint);
    Rect r = area->rect();
    float n = 0;
    switch (direction) {
        case SliderDirection::LeftToRight:
            n = r.width > 0 ? (local.x - r.x) / r.width : 0;
            break;
        case SliderDirection::RightToLeft:
            n = r.width > 0 ? 1 - (local.x - r.x) / r.width : 0;
            break;
        case SliderDirection::BottomToTop:
            n = r.height > 0 ? (local.y - r.y) / r.height : 0;
            break;
        case SliderDirection::TopToBottom:
            n = r.height > 0 ? 1 - (local.y - r.y) / r.height : 0;
            break;
    }
    SetNormalizedValue(Clamp01(n));
}

void Slider::PointerDown(Vec2 canvasPoint) {
    dragging_ = true;
    SetFromPointer(canvasPoint);
}

void Slider::PointerDrag(Vec2 canvasPoint) {
    if (dragging_) SetFromPointer(canvasPoint);
}

void Slider::PointerUp() {
    dragging_ = false;
}

}  // namespace engine
