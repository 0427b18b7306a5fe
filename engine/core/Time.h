#pragma once
#include <cstdint>

namespace engine {

// Frame time. deltaTime follows the time scale; unscaledDeltaTime does not.
class Time {
public:
    static float timeScale;
    static float deltaTime;
    static float unscaledDeltaTime;
    static double time;          // game time since start, scaled
    static double unscaledTime;  // real time since start
    static int64_t frameCount;
    static int targetFrameRate;
    static float fixedDeltaTime;   // one physics step, in game time
    static float maximumDeltaTime;  // a slow frame counts as at most this much real time
    static int maxPhysicsStepsPerFrame;

    static void Reset();
};

}  // namespace engine
