#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

void Engine::RunLoop() {
    lastCounter_ = SDL_GetPerformanceCounter();
    while (!quitRequested()) {
        uint64_t start = SDL_GetPerformanceCounter();
        RunFrame();
        if (Time::targetFrameRate > 0 && !config_.headless) {
            double freq = static_cast<double>(SDL_GetPerformanceFrequency());
            double budget = 1.0 / Time::targetFrameRate;
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
}

}  // namespace engine
