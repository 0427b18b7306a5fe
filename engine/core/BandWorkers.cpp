#include "engine/core/BandWorkers.h"

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#define NV_BAND_THREADS 1
#endif
#if defined(__linux__)
#include <sched.h>
#endif

namespace engine {

#ifdef NV_BAND_THREADS
namespace {
class Workers {
  public:
    // Never destroyed: its threads wait for work until the process ends.
    static Workers& Shared() {
        static Workers* workers = new Workers;
        return *workers;
    }

    bool TryRun(int bands, int helpers, const std::function<void(int)>& work) {
        std::unique_lock<std::mutex> busy(running_, std::try_to_lock);
        if (!busy) return false;
        Start(helpers);
        {
            std::lock_guard<std::mutex> lock(m_);
            work_ = &work;
            bands_ = bands;
            done_ = 0;
            seats_ = std::min(helpers, static_cast<int>(threads_.size()));
            joined_ = 0;
            ++job_;
            next_.store(0);
        }
        wake_.notify_all();
        const int mine = Take();
        std::unique_lock<std::mutex> lock(m_);
        done_ += mine;
        // A helper still inside Take (it found no band left) has to leave it first.
        finished_.wait(lock, [&] { return done_ == bands_ && active_ == 0; });
        seats_ = 0;  // closed: a helper waking late for it stays out
        return true;
    }

  private:
    void Start(int helpers) {
        while (static_cast<int>(threads_.size()) < helpers) {
            try {
                threads_.emplace_back([this] { Serve(); });
            } catch (...) {
                return;  // no thread to be had: fewer helpers
            }
        }
    }

    // Bands done by this thread, taken one at a time until none is left.
    int Take() {
        int count = 0;
        for (int b = next_.fetch_add(1); b < bands_; b = next_.fetch_add(1)) {
            (*work_)(b);
            ++count;
        }
        return count;
    }

    void Serve() {
        long seen = 0;
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            wake_.wait(lock, [&] { return job_ != seen; });
            seen = job_;
            if (joined_ >= seats_) continue;  // enough helpers for this one
            ++joined_;
            ++active_;
            lock.unlock();
            const int mine = Take();
            lock.lock();
            done_ += mine;
            if (--active_ == 0) finished_.notify_one();
        }
    }

    std::mutex running_;  // one call at a time
    std::mutex m_;        // guards all below but next_
    std::condition_variable wake_, finished_;
    std::vector<std::thread> threads_;
    const std::function<void(int)>* work_ = nullptr;
    int bands_ = 0;
    std::atomic<int> next_{0};
    int done_ = 0;
    int seats_ = 0;   // helpers wanted for this job
    int joined_ = 0;  // of them, those that came
    int active_ = 0;  // helpers inside Take
    long job_ = 0;
};
}  // namespace
#endif

void RunBandsWith(int bands, int helpers, const std::function<void(int)>& work) {
#ifdef NV_BAND_THREADS
    if (bands > 1 && helpers > 0 && Workers::Shared().TryRun(bands, helpers, work)) return;
#else
    (void)helpers;
#endif
    for (int b = 0; b < bands; ++b) work(b);
}

int UsableCores() {
#ifdef NV_BAND_THREADS
    static const int cores = [] {
#if defined(__linux__)
        cpu_set_t set;
        if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
        return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }();
    return cores;
#else
    return 1;
#endif
}

}  // namespace engine
