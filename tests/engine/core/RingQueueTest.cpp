#include "engine/core/RingQueue.h"

#include <gtest/gtest.h>

#include <deque>

using engine::RingQueue;

// First in, first out as a deque is, across the ring's wrap and while it grows mid-wrap.
TEST(RingQueueTest, KeepsTheOrderOfADequeThroughWrapsAndGrowth) {
    RingQueue<int> ring;
    std::deque<int> expected;
    int next = 0;
    // Uneven turns of adding and taking, so the head sits anywhere when the ring grows.
    for (int turn = 0; turn < 60; ++turn) {
        for (int i = 0; i < (turn * 5) % 23; ++i) {
            ring.push_back(next);
            expected.push_back(next++);
        }
        for (int i = 0; i < (turn * 3) % 17 && !expected.empty(); ++i) {
            ASSERT_EQ(ring.front(), expected.front());
            ring.pop_front();
            expected.pop_front();
        }
        ASSERT_EQ(ring.size(), expected.size());
    }
    while (!expected.empty()) {
        ASSERT_EQ(ring.front(), expected.front());
        ring.pop_front();
        expected.pop_front();
    }
    EXPECT_TRUE(ring.empty());
}
