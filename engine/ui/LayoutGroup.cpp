/*
 * Finds a group's own rectangle and converts top-left, y-down placement into anchored positions.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* LayoutGroup::rectTransform() const {
    return GetComponent<RectTransform>();
}

void LayoutGroup::SetChildTopLeft(RectTransform& child, float x, float y, Vec2 size) const {
    child.anchorMin = {0, 1};
    child.anchorMax = {0, 1};
    child.sizeDelta = size;
    // With a centred pivot, size 100 by 40 at (10, 20) gives (60, -40).
    child.SetAnchoredPosition({x + child.pivot.x * size.x, -(y + (1 - child.pivot.y) * size.y)});
}

}  // namespace engine
