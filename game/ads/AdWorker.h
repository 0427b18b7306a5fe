#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace game {

// The advertising service's own thread: runs each job after its delay, as a network answer
// would arrive. Jobs run one at a time, in order of their due time. In the browser, where a
// page has no threads, the jobs run from the page's timers instead.
class AdWorker {
  public:
    AdWorker() = default;
    ~AdWorker();
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;

    // Ignored once stopped.
    void Schedule(double delaySeconds, std::function<void()> job);
    // Blocks until no job is waiting or running. For tests and tools, never the frame loop.
    void WaitIdle();
    // Drops the waiting jobs, waits for a running one and ends the thread.
    void Stop();

  private:
    using Clock = std::chrono::steady_clock;
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::multimap<Clock::time_point, std::function<void()>> jobs_;
    std::thread thread_;
    bool running_ = false;  // a job is being run
    bool stopped_ = false;
    long timer_ = 0;  // the browser form's armed timer (AdWorker_Browser.cpp)
};

}  // namespace game
