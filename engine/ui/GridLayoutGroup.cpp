/*
 * Sizes and places children as one block of equal cells, filled row by row. FitSize and
 * PlaceChildren derive rows and columns by the same arithmetic. PlaceChildren aligns the block
 * inside the current rectangle, so a fit has to come first for its size to count.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/LayoutChildren.h"

namespace engine {

int GridLayoutGroup::columns() const {
    if (constraintCount > 0) return constraintCount;
    RectTransform* rt = rectTransform();
    float innerW = rt ? rt->rect().width - padding.left - padding.right : 0;
    float step = cellSize.x + spacing.x;
    // The last column needs no gap after it, hence the added spacing: inner width 320, cells of
    // 100 and spacing 10 give 330 / 110 = 3. At least 1 keeps the row division valid.
    return step > 0 ? std::max(1, static_cast<int>(std::floor((innerW + spacing.x) / step))) : 1;
}

void GridLayoutGroup::FitSize() {
    RectTransform* rt = rectTransform();
    if (!rt || (!fitContentHeight && !fitContentWidth)) return;
    int n = static_cast<int>(LayoutChildren(gameObject()).size());
    int cols = columns();
    // Rounds up: 7 children in 3 columns need 3 rows.
    int rows = n > 0 ? (n + cols - 1) / cols : 0;
    int used = std::min(n, cols);
    Rect r = rt->rect();
    float h = padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    float w = padding.left + padding.right + used * cellSize.x + std::max(0, used - 1) * spacing.x;
    rt->SetSize({fitContentWidth ? w : r.width, fitContentHeight ? h : r.height});
}

void GridLayoutGroup::PlaceChildren() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    int cols = columns();
    const auto& kids = LayoutChildren(gameObject());
    int n = static_cast<int>(kids.size());
    if (n == 0) return;
    int rows = (n + cols - 1) / cols;
    int used = std::min(n, cols);
    Rect r = rt->rect();
    float innerW = r.width - padding.left - padding.right;
    float innerH = r.height - padding.top - padding.bottom;
    float blockW = used * cellSize.x + (used - 1) * spacing.x;
    float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
    float x0 = padding.left + (innerW - blockW) * AnchorX(childAlignment);
    // Offsets count down from the top edge while the anchor counts up, hence 1 minus it.
    float y0 = padding.top + (innerH - blockH) * (1 - AnchorY(childAlignment));
    for (int i = 0; i < n; ++i) {
        int row = i / cols, col = i % cols;
        SetChildTopLeft(*kids[i], x0 + col * (cellSize.x + spacing.x),
                        y0 + row * (cellSize.y + spacing.y), cellSize);
    }
}

}  // namespace engine
