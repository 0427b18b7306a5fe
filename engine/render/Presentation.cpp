#include "engine/core/Engine.h"

namespace engine {

// Drawing, animation, audio and the interface register their frame systems here.
void InstallPresentation(Engine& /*engine*/) {}

}  // namespace engine
