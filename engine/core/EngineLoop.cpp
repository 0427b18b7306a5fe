/*
 * Runs frames back to back until quit is requested, then writes the recorded times. The time left
 * in a frame's budget is slept away, unless the run is headless, has no target rate or has just
 * built a scene.
 */
#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/FrameTimes.h"
#include "engine/core/Time.h"

namespace engine {

void Engine::RunLoop() {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    FrameTimes times(config_.frameTimesFile);
    lastCounter_ = SDL_GetPerformanceCounter();
    uint64_t frameStart = lastCounter_;
    while (!quitRequested()) {
        uint64_t start = SDL_GetPerformanceCounter();
        RunFrame();
        if (Time::targetFrameRate > 0 && !config_.headless && !sceneBuiltLastFrame_) {
            double budget = 1.0 / Time::targetFrameRate;
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
            // The cast drops the fraction: at a target of 60, a 4 ms frame leaves 12.67 ms and
            // sleeps 12.
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
        // From one frame's start to the next: what a player sees as the frame rate.
        const uint64_t now = SDL_GetPerformanceCounter();
        times.Add(static_cast<double>(now - frameStart) / freq * 1000.0);
        frameStart = now;
    }
    times.Write();
}

}  // namespace engine
