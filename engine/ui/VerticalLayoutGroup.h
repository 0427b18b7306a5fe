#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children one below the other from the top, `spacing` apart.
class VerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    void FitSize() override;
    void PlaceChildren() override;
};

}  // namespace engine
