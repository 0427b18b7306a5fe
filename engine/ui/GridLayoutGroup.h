#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in cells of cellSize, row by row from the top-left; constraintCount columns
// (0: as many as fit the width).
class GridLayoutGroup : public LayoutGroup {
  public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    int constraintCount = 0;

    int columns() const;
    void FitSize() override;
    void PlaceChildren() override;
};

}  // namespace engine
