#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in a line along one axis, `spacing` apart: the work shared by the horizontal and
// the vertical group, which differ only in that axis.
class LinearLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    void FitSize() override;
    void PlaceChildren() override;

  protected:
    explicit LinearLayoutGroup(bool horizontal) : horizontal_(horizontal) {}

  private:
    bool horizontal_;
};

}  // namespace engine
