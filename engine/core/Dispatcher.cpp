/*
 * Collects posted functions in a list guarded by a mutex, then swaps it with a second list to run
 * them.
 */
#include "engine/core/Dispatcher.h"

namespace engine {
namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
    std::vector<std::function<void()>> running;
};
Queue& Q() {
    static Queue q;
    return q;
}
}  // namespace

void MainThread::Post(std::function<void()> fn) {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    q.pending.push_back(std::move(fn));
}

void MainThread::RunPending() {
    auto& q = Q();
    {
        std::lock_guard lock(q.mutex);
        q.running.swap(q.pending);
    }
    // Runs with the mutex released, so a function may call Post without deadlocking.
    for (auto& fn : q.running) fn();
    q.running.clear();
}

void MainThread::Clear() {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    q.pending.clear();
}

}  // namespace engine
