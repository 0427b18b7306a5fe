#pragma once
#include "engine/core/Component.h"
#include "engine/render/ColorTarget.h"

namespace engine {

// Fades a whole subtree (alpha multiplies every graphic below), and can make it ignore the
// pointer or its controls non-interactable. As a ColorTarget, animations fade it by alpha.
class CanvasGroup : public Component, public ColorTarget {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    Color GetColor() const override { return {1, 1, 1, alpha}; }
    void SetColor(Color c) override { alpha = c.a; }
};

}  // namespace engine
