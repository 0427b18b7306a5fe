/*
 * Finds an object's canvas group by its kind bit and climbs the parents to decide interaction; one
 * enabled, non-interactable group at any level refuses it.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

CanvasGroup* CanvasGroup::On(const GameObject& object) {
    for (const auto& c : object.components())
        if (c->HasKind(kKind)) return static_cast<CanvasGroup*>(c.get());
    return nullptr;
}

bool CanvasGroup::AllowInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (const CanvasGroup* g = On(*o); g && g->enabled() && !g->interactable) return false;
    return true;
}

}  // namespace engine
