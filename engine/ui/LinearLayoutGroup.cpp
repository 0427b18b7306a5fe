/*
 * Sizes a group to its children and places them in a line, with the same code for both directions
 * because Axes maps along and across onto x and y. FitSize measures the children and resizes the
 * group; PlaceChildren then reads that size, so fitting has to come first. Both refill the one
 * buffer behind LayoutChildren, so the list must not be kept across another call to it.
 */
#include "engine/ui/LinearLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutChildren.h"

namespace engine {
namespace {
// A size or position seen along the line (first) and across it (second).
struct Axes {
    bool horizontal;
    // Returns a reference into the caller's vector, so the same call serves for reading and
    // assigning.
    float& along(Vec2& v) const { return horizontal ? v.x : v.y; }
    float& across(Vec2& v) const { return horizontal ? v.y : v.x; }
};
}  // namespace

void LinearLayoutGroup::FitSize() {
    RectTransform* rt = rectTransform();
    if (!rt || (!fitContentHeight && !fitContentWidth)) return;
    const Axes axes{horizontal_};
    const auto& kids = LayoutChildren(gameObject());
    Vec2 content;
    for (size_t i = 0; i < kids.size(); ++i) {
        Vec2 s = kids[i]->rect().size();
        // Spacing goes before each child but the first: three children of 50 with spacing 10 make
        // 170.
        axes.along(content) += axes.along(s) + (i ? spacing : 0);
        axes.across(content) = std::max(axes.across(content), axes.across(s));
    }
    Rect r = rt->rect();
    rt->SetSize({fitContentWidth ? content.x + padding.left + padding.right : r.width,
                 fitContentHeight ? content.y + padding.top + padding.bottom : r.height});
}

void LinearLayoutGroup::PlaceChildren() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const auto& kids = LayoutChildren(gameObject());
    if (kids.empty()) return;
    const Axes axes{horizontal_};
    Rect r = rt->rect();
    Vec2 inner{r.width - padding.left - padding.right, r.height - padding.top - padding.bottom};
    // Where the block of children sits in the padded rectangle, from its top-left (y down).
    Vec2 align{AnchorX(childAlignment), 1 - AnchorY(childAlignment)};
    Vec2 start{padding.left, padding.top};
    // Sharing is off when the group fits its content on this axis, since its size then comes from
    // the children and cannot also decide theirs.
    const bool share = horizontal_ ? controlChildWidth && !fitContentWidth
                                   : controlChildHeight && !fitContentHeight;
    const bool stretch = horizontal_ ? controlChildHeight : controlChildWidth;
    float n = static_cast<float>(kids.size());
    // An inner length of 320 with three children and spacing 10 gives 100 each. The early return
    // for an empty list keeps n above zero.
    float shared = (axes.along(inner) - spacing * (n - 1)) / n;
    float total = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        Vec2 s = kids[i]->rect().size();
        total += (share ? shared : axes.along(s)) + (i ? spacing : 0);
    }
    // The free length is split by the alignment fraction: 300 inside, 170 used and 0.5 start the
    // block 65 in. When sharing, nothing is left over and alignment along the line has no effect.
    float along = axes.along(start) + (axes.along(inner) - total) * axes.along(align);
    for (RectTransform* c : kids) {
        Vec2 s = c->rect().size();
        if (share) axes.along(s) = shared;
        if (stretch) axes.across(s) = axes.across(inner);
        Vec2 p;
        axes.along(p) = along;
        axes.across(p) =
            axes.across(start) + (axes.across(inner) - axes.across(s)) * axes.across(align);
        SetChildTopLeft(*c, p.x, p.y, s);
        along += axes.along(s) + spacing;
    }
}

}  // namespace engine
