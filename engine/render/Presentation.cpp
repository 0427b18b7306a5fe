#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {

// Drawing, animation, audio and the interface register their frame systems here.
void InstallPresentation(Engine& engine) {
    engine.AddSystem(std::make_unique<AnimationSystem>());
    engine.AddSystem(std::make_unique<AudioSystem>(!engine.headless()));
}

}  // namespace engine
