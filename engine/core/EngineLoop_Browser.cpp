#include <SDL.h>
#include <emscripten.h>

#include "engine/core/Engine.h"

namespace engine {
namespace {
void OneFrame(void* arg) {
    auto* engine = static_cast<Engine*>(arg);
    if (engine->quitRequested()) {
        emscripten_cancel_main_loop();
        // The page cannot close itself; it tells the player instead.
        EM_ASM(if (Module['onQuit']) Module['onQuit']());
        return;
    }
    engine->RunFrame();
}
}  // namespace

// The browser paces frames: one frame a call of its animation frame. This never returns, and
// what the caller made before it (the engine on main's stack) lives on for the page's life.
void Engine::RunLoop() {
    lastCounter_ = SDL_GetPerformanceCounter();
    emscripten_set_main_loop_arg(OneFrame, this, 0, true);
}

}  // namespace engine
