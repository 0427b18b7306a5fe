#pragma once
#include "engine/ui/LinearLayoutGroup.h"

namespace engine {

// Children one below the other from the top, `spacing` apart.
class VerticalLayoutGroup : public LinearLayoutGroup {
  public:
    VerticalLayoutGroup() : LinearLayoutGroup(false) {}
};

}  // namespace engine
