// The page has no threads: the worker's jobs run from the browser's timers, on the one thread,
// between frames. The same order and stopping rules as the threaded form hold.
#include <emscripten/eventloop.h>

#include "game/ads/AdWorker.h"

namespace game {
namespace {
double MillisecondsUntil(std::chrono::steady_clock::time_point due) {
    auto left = due - std::chrono::steady_clock::now();
    double ms = std::chrono::duration<double, std::milli>(left).count();
    return ms > 0 ? ms : 0;
}
}  // namespace

AdWorker::~AdWorker() {
    Stop();
}

void AdWorker::Schedule(double delaySeconds, std::function<void()> job) {
    if (stopped_) return;
    auto due =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(delaySeconds < 0 ? 0 : delaySeconds));
    jobs_.emplace(due, std::move(job));
    Run();
}

// Nothing to wait for without threads: runs what is waiting now, in due order, including jobs
// those jobs schedule. For tests and tools, never the frame loop.
void AdWorker::WaitIdle() {
    if (running_) return;
    running_ = true;
    while (!stopped_ && !jobs_.empty()) {
        auto first = jobs_.begin();
        std::function<void()> job = std::move(first->second);
        jobs_.erase(first);
        job();
    }
    running_ = false;
    Run();
}

void AdWorker::Stop() {
    stopped_ = true;
    jobs_.clear();
    if (timer_) emscripten_clear_timeout(timer_);
    timer_ = 0;
}

// Arms one timer for the earliest job; a job that schedules others while running waits for the
// batch to finish, which arms again.
void AdWorker::Run() {
    if (running_ || stopped_) return;
    if (timer_) emscripten_clear_timeout(timer_);
    timer_ = 0;
    if (jobs_.empty()) return;
    timer_ = emscripten_set_timeout(
        [](void* self) {
            auto* worker = static_cast<AdWorker*>(self);
            worker->timer_ = 0;
            worker->running_ = true;
            while (!worker->stopped_ && !worker->jobs_.empty() &&
                   worker->jobs_.begin()->first <= Clock::now()) {
                auto first = worker->jobs_.begin();
                std::function<void()> job = std::move(first->second);
                worker->jobs_.erase(first);
                job();
            }
            worker->running_ = false;
            worker->Run();
        },
        MillisecondsUntil(jobs_.begin()->first), this);
}

}  // namespace game
