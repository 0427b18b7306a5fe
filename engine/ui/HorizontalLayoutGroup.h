#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children side by side from the left, `spacing` apart.
class HorizontalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    void FitSize() override;
    void PlaceChildren() override;
};

}  // namespace engine
