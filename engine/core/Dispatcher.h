#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread from any thread; run in order at the start of the next frame.
class MainThread {
public:
    static void Post(std::function<void()> fn);
    // Runs what was posted before this call (work posted while running waits a frame).
    static void RunPending();
    static void Clear();
};

}  // namespace engine
