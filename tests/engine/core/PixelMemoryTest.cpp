// SDL's blocks through the engine's memory functions: the C library's own blocks, so those
// made before the switch free as ever, large ones usable at once, calloc's still zero.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/PixelMemory.h"

using namespace engine;

TEST(PixelMemoryTest, BlocksFromBeforeAndAfterTheSwitchAllFreeAndLargeOnesHoldWhatIsWritten) {
    void* before = SDL_malloc(3 * 1024 * 1024);
    ASSERT_NE(before, nullptr);
    SpreadPixelPageFaults();
    SpreadPixelPageFaults();  // a second call changes nothing

    const size_t sizes[] = {16, 2 * 1024 * 1024 - 1, 2 * 1024 * 1024, 9 * 1024 * 1024 + 123};
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        auto* block = static_cast<unsigned char*>(SDL_malloc(size));
        ASSERT_NE(block, nullptr);
        std::memset(block, 0xA5, size);
        EXPECT_EQ(block[0], 0xA5);
        EXPECT_EQ(block[size - 1], 0xA5);
        block = static_cast<unsigned char*>(SDL_realloc(block, size + 4096));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block[size - 1], 0xA5);
        SDL_free(block);

        auto* zeros = static_cast<unsigned char*>(SDL_calloc(size / 4 + 1, 4));
        ASSERT_NE(zeros, nullptr);
        size_t nonZero = 0;
        for (size_t i = 0; i < size; ++i) nonZero += zeros[i] != 0;
        EXPECT_EQ(nonZero, 0u);
        SDL_free(zeros);
    }
    {
        PixelFaultsLeftToCaller mine;
        void* surfacePixels = SDL_SIMDAlloc(4 * 1024 * 1024);
        ASSERT_NE(surfacePixels, nullptr);
        SDL_SIMDFree(surfacePixels);
    }
    SDL_free(before);
}
