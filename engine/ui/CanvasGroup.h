#pragma once
#include "engine/core/Component.h"
#include "engine/render/ColorTarget.h"

namespace engine {

class GameObject;

// Fades a whole subtree (alpha multiplies every graphic below), and can make it ignore the
// pointer or its controls non-interactable. As a ColorTarget, animations fade it by alpha.
class CanvasGroup : public Component, public ColorTarget {
  public:
    static constexpr uint32_t kKind = 1u << 1;  // see Component::HasKind
    CanvasGroup() { AddKind(kKind); }

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    Color GetColor() const override { return {1, 1, 1, alpha}; }
    void SetColor(Color c) override { alpha = c.a; }

    // The object's first group, as GetComponent would find it, by its kind bit: controls ask
    // this of every object above them every frame, and casting each component there was the
    // most of the casts in a headless game's profile.
    static CanvasGroup* On(const GameObject& object);
    // No enabled group on the object or above it makes its controls non-interactable.
    static bool AllowInteraction(const GameObject& object);
};

}  // namespace engine
