#pragma once
#include "engine/ui/LinearLayoutGroup.h"

namespace engine {

// Children side by side from the left, `spacing` apart.
class HorizontalLayoutGroup : public LinearLayoutGroup {
  public:
    HorizontalLayoutGroup() : LinearLayoutGroup(true) {}
};

}  // namespace engine
