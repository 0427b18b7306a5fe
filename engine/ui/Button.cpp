/*
 * Turns the pressed and hovered flags set by pointer routing into looks. Pressing rescales the
 * object at once, while the tint is worked out anew in LateUpdate, so a change of interactability
 * shows without any event. Disabling the button clears both flags and undoes the scale.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

Button::~Button() {
    UISystem::Forget(this);
}

void Button::Awake() {
    AddRect(gameObject());
}

Graphic* Button::target() const {
    return targetGraphic ? targetGraphic : GetComponent<Graphic>();
}

bool Button::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    return CanvasGroup::AllowInteraction(gameObject());
}

void Button::SetPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    if (pressedScale == 1) return;
    Vec3 s = transform().localScale();
    if (pressed) {
        // The scale found at press time is kept so that release can restore it: 2 pressed at 0.95
        // becomes 1.9, then 2 again.
        baseScaleX_ = s.x;
        baseScaleY_ = s.y;
        transform().SetLocalScale({s.x * pressedScale, s.y * pressedScale, s.z});
        scaled_ = true;
    } else if (scaled_) {
        transform().SetLocalScale({baseScaleX_, baseScaleY_, s.z});
        scaled_ = false;
    }
}

void Button::OnDisable() {
    SetPressed(false);
    hovered_ = false;
}

void Button::LateUpdate() {
    Graphic* g = target();
    if (!g) return;
    // Disabled wins over pressed, and pressed over hovered.
    Color tint = !IsInteractable() ? disabledColor
                 : pressed_        ? pressedColor
                 : hovered_        ? highlightedColor
                                   : normalColor;
    g->SetStateTint(tint);
}

}  // namespace engine
