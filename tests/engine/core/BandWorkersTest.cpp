// The kept helper threads must run every band of a call exactly once and be done with it when
// the call returns, whatever the counts and however calls follow or overlap one another.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/BandWorkers.h"

using namespace engine;

namespace {
// Runs the call and checks each band ran once, and that nothing runs for it once it is over.
void ExpectEachBandOnce(int bands, int helpers) {
    SCOPED_TRACE(std::to_string(bands) + " bands, " + std::to_string(helpers) + " helpers");
    std::vector<std::atomic<int>> runs(static_cast<size_t>(bands));
    RunBands(bands, helpers, [&](int band) {
        ASSERT_GE(band, 0);
        ASSERT_LT(band, bands);
        runs[static_cast<size_t>(band)].fetch_add(1);
    });
    for (int b = 0; b < bands; ++b) EXPECT_EQ(runs[static_cast<size_t>(b)].load(), 1) << b;
}
}  // namespace

TEST(BandWorkersTest, EveryBandRunsOnceForAnyCountOfBandsAndHelpers) {
    const int cases[][2] = {{0, 3}, {1, 7}, {2, 1}, {8, 7}, {3, 7}, {50, 7}, {8, 0}, {5, 2}};
    for (int round = 0; round < 20; ++round)  // the same helpers, call after call
        for (const auto& c : cases) ExpectEachBandOnce(c[0], c[1]);
}

TEST(BandWorkersTest, CallsFromSeveralThreadsAtOnceEachRunTheirOwnBands) {
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([t] {
            for (int round = 0; round < 50; ++round) ExpectEachBandOnce(3 + t, 7);
        });
    for (auto& c : callers) c.join();
}

TEST(BandWorkersTest, ABandMayRunBandsOfItsOwn) {
    std::atomic<int> inner{0};
    RunBands(4, 3, [&](int) { RunBands(3, 3, [&](int) { inner.fetch_add(1); }); });
    EXPECT_EQ(inner.load(), 12);
}
