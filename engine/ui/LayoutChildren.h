#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The children a layout group places: active, with a rectangle, in sibling order.
// Reuses one buffer, so layout passes allocate nothing once warm.
inline const std::vector<RectTransform*>& LayoutChildren(const GameObject& group) {
    static std::vector<RectTransform*> children;
    children.clear();
    for (Transform* t : group.transform().children()) {
        GameObject& o = t->gameObject();
        if (!o.activeSelf() || o.destroyed()) continue;
        if (auto* rt = o.GetComponent<RectTransform>()) children.push_back(rt);
    }
    return children;
}

}  // namespace engine
