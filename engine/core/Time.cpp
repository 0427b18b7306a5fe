/*
 * Holds the frame timing values as shared static state, without locks. Reset repeats the initial
 * values by hand, so a default changed in one place must be changed in the other.
 */
#include "engine/core/Time.h"

namespace engine {

float Time::timeScale = 1.0f;
float Time::deltaTime = 0.0f;
float Time::unscaledDeltaTime = 0.0f;
double Time::time = 0.0;
double Time::unscaledTime = 0.0;
int64_t Time::frameCount = 0;
int Time::targetFrameRate = 60;
float Time::fixedDeltaTime = 1.0f / 60.0f;
float Time::maximumDeltaTime = 0.1f;
int Time::maxPhysicsStepsPerFrame = 24;

void Time::Reset() {
    timeScale = 1.0f;
    deltaTime = unscaledDeltaTime = 0.0f;
    time = unscaledTime = 0.0;
    frameCount = 0;
    targetFrameRate = 60;
    fixedDeltaTime = 1.0f / 60.0f;
    maximumDeltaTime = 0.1f;
    maxPhysicsStepsPerFrame = 24;
}

}  // namespace engine
