#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

// The first scene "Start". Its start-up object (DontDestroyScript with the AdManager, the
// developer keys and a TimeManager) fills the store and survives; this component then opens
// the menu, or the level the command line asked for (a self-playing run: the highest
// unlocked one).
class StartScene : public engine::Component {
  public:
    void Start() override;
};

void RegisterStartScene();

}  // namespace game
