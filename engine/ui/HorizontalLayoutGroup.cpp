/*
 * Lays children out in one row, left to right. FitSize adds up the widths and takes the tallest
 * height; PlaceChildren then reads the resulting rectangle, so a fit has to come before it, and
 * aligns the row inside the padding.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutChildren.h"

namespace engine {

void HorizontalLayoutGroup::FitSize() {
    RectTransform* rt = rectTransform();
    if (!rt || (!fitContentHeight && !fitContentWidth)) return;
    const auto& kids = LayoutChildren(gameObject());
    Rect r = rt->rect();
    float w = padding.left + padding.right, h = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        Vec2 s = kids[i]->rect().size();
        w += s.x + (i ? spacing : 0);
        h = std::max(h, s.y);
    }
    rt->SetSize({fitContentWidth ? w : r.width,
                 fitContentHeight ? h + padding.top + padding.bottom : r.height});
}

void HorizontalLayoutGroup::PlaceChildren() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const auto& kids = LayoutChildren(gameObject());
    if (kids.empty()) return;
    Rect r = rt->rect();
    float innerW = r.width - padding.left - padding.right;
    float innerH = r.height - padding.top - padding.bottom;
    float n = static_cast<float>(kids.size());
    // Inner width 320 with spacing 10 and 3 children leaves 300, so 100 each.
    float shared = (innerW - spacing * (n - 1)) / n;
    // A width fitted to the children cannot also be divided among them, so fitting wins.
    bool shareWidth = controlChildWidth && !fitContentWidth;
    float total = 0;
    for (size_t i = 0; i < kids.size(); ++i)
        total += (shareWidth ? shared : kids[i]->rect().width) + (i ? spacing : 0);
    // With shared widths the total equals the inner width, so horizontal alignment shifts nothing.
    float x = padding.left + (innerW - total) * AnchorX(childAlignment);
    for (RectTransform* c : kids) {
        Vec2 s = c->rect().size();
        if (shareWidth) s.x = shared;
        if (controlChildHeight) s.y = innerH;
        float y = padding.top + (innerH - s.y) * (1 - AnchorY(childAlignment));
        SetChildTopLeft(*c, x, y, s);
        x += s.x + spacing;
    }
}

}  // namespace engine
