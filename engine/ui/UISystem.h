#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic;
class Button;
class Slider;
class ScrollRect;
class Component;

// Routes the primary pointer to the top-most raycast target under it: higher canvas sorting
// order first, then what is drawn later (later siblings, deeper children). The hit graphic's
// nearest control above it reacts: a button is clicked by press and release over it, a slider
// follows a drag from the press, a scroll view takes over a drag that moves past a small
// threshold (cancelling a button press) and takes wheel steps. Hidden, non-interactable or
// non-blocking (CanvasGroup) parts get nothing. Input stays readable by game code.
class UISystem : public EngineSystem {
  public:
    static constexpr float kDragThreshold = 12;  // reference units

    void EarlyUpdate() override;
    void SceneUnloaded() override;

    // The pointer is over a raycast target (or holds a control) this frame.
    static bool IsPointerOverUI();
    // The top-most raycast target at a canvas point, or nullptr.
    static Graphic* Raycast(Vec2 canvasPoint);
    // Controls being destroyed drop out of routing.
    static void Forget(const Component* control);
};

}  // namespace engine
