#pragma once
#include <memory>

#include "game/ads/AdService.h"

namespace game {

// The advertising service of this build: in-game adverts on an overlay above every scene,
// made with AdServiceSettings::Current().
std::shared_ptr<AdService> MakeShippedAdService();

}  // namespace game
