#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;

// A control clicked by pressing and releasing the pointer over it. Its looks tint
// targetGraphic (default: the graphic on the same object) by state; the graphic's own colour
// stays as set by game code.
class Button : public Component {
  public:
    UIEvent<> onClick;
    bool interactable = true;
    Color normalColor = Color::White();
    Color highlightedColor = {0.96f, 0.96f, 0.96f, 1};
    Color pressedColor = {0.78f, 0.78f, 0.78f, 1};
    Color disabledColor = {0.78f, 0.78f, 0.78f, 0.5f};
    Graphic* targetGraphic = nullptr;
    float pressedScale = 1;  // e.g. 0.95 for a press-in look

    ~Button() override;
    bool isPressed() const { return pressed_; }
    // Interactable here and in every canvas group above.
    bool IsInteractable() const;

    // Pointer routing (UISystem).
    void SetPressed(bool pressed);
    void SetHovered(bool hovered) { hovered_ = hovered; }

  protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    Graphic* target() const;
    bool pressed_ = false;
    bool hovered_ = false;
    float baseScaleX_ = 1, baseScaleY_ = 1;
    bool scaled_ = false;
};

}  // namespace engine
