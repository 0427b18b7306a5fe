/*
 * Runs delayed jobs on one thread, which the first Schedule starts. Jobs sit in a map sorted by
 * due time, and Run sleeps until the earliest is due or until Schedule or Stop wakes it. One mutex
 * guards the map and both flags, but it is released while a job runs, so a job may itself call
 * Schedule.
 */
#include "game/ads/AdWorker.h"

namespace game {

AdWorker::~AdWorker() {
    Stop();
}

void AdWorker::Schedule(double delaySeconds, std::function<void()> job) {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    auto due =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(delaySeconds < 0 ? 0 : delaySeconds));
    jobs_.emplace(due, std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    wake_.notify_one();
}

void AdWorker::WaitIdle() {
    std::unique_lock lock(mutex_);
    // A job leaves the map before it runs, so an empty map alone does not mean idle.
    idle_.wait(lock, [this] { return stopped_ || (jobs_.empty() && !running_); });
}

void AdWorker::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        jobs_.clear();
        wake_.notify_one();
        idle_.notify_all();
    }
    // A job may call Stop, and a thread cannot join itself.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void AdWorker::Run() {
    std::unique_lock lock(mutex_);
    while (!stopped_) {
        if (jobs_.empty()) {
            idle_.notify_all();
            wake_.wait(lock);
            continue;
        }
        auto first = jobs_.begin();
        // A copy: the wait reads its deadline again after waking, and Stop may have cleared
        // the map (and the key with it) meanwhile.
        const Clock::time_point due = first->first;
        if (Clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        std::function<void()> job = std::move(first->second);
        jobs_.erase(first);
        running_ = true;
        lock.unlock();
        job();
        lock.lock();
        running_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace game
