/*
 * Fits the group's rectangle around its children and stacks them downwards. FitSize and
 * PlaceChildren each gather the children anew and count padding and spacing alike, so a fitted
 * height leaves no slack when the children are placed.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutChildren.h"

namespace engine {

void VerticalLayoutGroup::FitSize() {
    RectTransform* rt = rectTransform();
    if (!rt || (!fitContentHeight && !fitContentWidth)) return;
    const auto& kids = LayoutChildren(gameObject());
    Rect r = rt->rect();
    float h = padding.top + padding.bottom, w = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        Vec2 s = kids[i]->rect().size();
        // Spacing goes only between children: three of height 50 with spacing 10 and no padding
        // make 170.
        h += s.y + (i ? spacing : 0);
        w = std::max(w, s.x);
    }
    rt->SetSize({fitContentWidth ? w + padding.left + padding.right : r.width,
                 fitContentHeight ? h : r.height});
}

void VerticalLayoutGroup::PlaceChildren() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const auto& kids = LayoutChildren(gameObject());
    if (kids.empty()) return;
    Rect r = rt->rect();
    float innerW = r.width - padding.left - padding.right;
    float innerH = r.height - padding.top - padding.bottom;
    float n = static_cast<float>(kids.size());
    // An inner height of 320 with three children and spacing 10 gives 100 each.
    float shared = (innerH - spacing * (n - 1)) / n;
    // Sharing is off while the height is fitted, since each would then derive from the other.
    bool shareHeight = controlChildHeight && !fitContentHeight;
    float total = 0;
    for (size_t i = 0; i < kids.size(); ++i)
        total += (shareHeight ? shared : kids[i]->rect().height) + (i ? spacing : 0);
    // y counts down from the top edge.
    float y = padding.top + (innerH - total) * (1 - AnchorY(childAlignment));
    for (RectTransform* c : kids) {
        Vec2 s = c->rect().size();
        if (controlChildWidth) s.x = innerW;
        if (shareHeight) s.y = shared;
        float x = padding.left + (innerW - s.x) * AnchorX(childAlignment);
        SetChildTopLeft(*c, x, y, s);
        y += s.y + spacing;
    }
}

}  // namespace engine
