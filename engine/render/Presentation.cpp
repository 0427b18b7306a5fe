#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Drawing, animation, audio and the interface register their frame systems here.
// The interface routes the pointer first; drawing comes after animation has posed everything.
void InstallPresentation(Engine& engine) {
    engine.AddSystem(std::make_unique<UISystem>());
    engine.AddSystem(std::make_unique<AnimationSystem>());
    engine.AddSystem(std::make_unique<AudioSystem>(!engine.headless()));
    engine.AddSystem(std::make_unique<RenderSystem>());
}

}  // namespace engine
