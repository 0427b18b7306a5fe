#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "game/ads/AdWorker.h"

using namespace game;

// Stopping while the worker sleeps towards a far deadline: the worker wakes after the jobs are
// gone and must not look at the dropped job's key (AddressSanitizer catches that read).
TEST(AdWorkerTest, StopWhileWaitingOnADeadlineDropsTheJobCleanly) {
    for (int i = 0; i < 20; ++i) {
        std::atomic<int> ran{0};
        AdWorker worker;
        worker.Schedule(30.0, [&] { ++ran; });
        worker.Schedule(60.0, [&] { ++ran; });
        // Long enough for the worker to be asleep on the first deadline.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        worker.Stop();
        EXPECT_EQ(ran.load(), 0);
    }
}

TEST(AdWorkerTest, RunsJobsInDueOrderAndIgnoresJobsAfterStop) {
    std::vector<int> order;
    AdWorker worker;
    worker.Schedule(0.02, [&] { order.push_back(2); });
    worker.Schedule(0.0, [&] { order.push_back(1); });
    worker.WaitIdle();
    worker.Stop();
    worker.Schedule(0.0, [&] { order.push_back(3); });
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}
