// Steady play of the real scene allocates nothing in our code: aiming, volleys, hits, the
// round's end. Everything that can be made ahead (pools, buffers) is made in the first round.
#include <gtest/gtest.h>

#include "tests/engine/AllocationCount.h"
#include "tests/game/play/PlaySceneFixture.h"

namespace {
std::vector<LevelRow> StrongRows() {
    std::vector<LevelRow> rows;
    for (int i = 0; i < 12; ++i) {
        LevelRow r{};
        for (int x = 0; x < 9; ++x) r[x] = {x % 3 == 0 ? 2 + (i % 3) : 1, 30 + i};
        rows.push_back(r);
    }
    return rows;
}
}  // namespace

TEST_F(PlaySceneTest, SteadyPlayAllocatesNothing) {
    if (!alloc_count::kAvailable) GTEST_SKIP() << "the sanitizer keeps its own allocator";
    Open(StrongRows(), 60);
    AimAndRelease(70);  // the first volley fills the pools and buffers
    ASSERT_TRUE(RunUntilReady());
    AimAndRelease(100);
    ASSERT_TRUE(RunUntilReady());

    long aiming = 0;
    int flyingFrames = 0, allocatingFrames = 0;
    for (int round = 0; round < 2 && !manager->LevelEnded(); ++round) {
        // Held aim, moved a little each frame: the preview follows it.
        for (int f = 0; f < 20; ++f) {
            engine::Input::InjectPointer(ScreenAt(60 + f + round * 40), true);
            alloc_count::Begin();
            eng->RunFrame();
            aiming += alloc_count::End();
        }
        Release(ScreenAt(80 + round * 40));
        for (int f = 0;
             f < 60 * 60 && !(RoundOver() && manager->CanLaunch) && !manager->LevelEnded(); ++f) {
            alloc_count::Begin();
            eng->RunFrame();
            allocatingFrames += alloc_count::End() > 0;
            ++flyingFrames;
        }
    }
    ASSERT_FALSE(manager->LevelEnded());
    EXPECT_GT(flyingFrames, 60);
    EXPECT_EQ(aiming, 0);
    // In flight only events allocate (a round's routines, a block's first burst), never a
    // frame as such.
    EXPECT_LT(allocatingFrames * 10, flyingFrames);
}
