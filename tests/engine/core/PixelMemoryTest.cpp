// SDL's blocks through the engine's memory functions: the C library's own blocks, so those
// made before the switch free as ever, large ones usable at once, calloc's still zero.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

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

namespace {
// The flags of the mapping that holds the address, from /proc/self/smaps ("" if none).
std::string MappingFlags(const void* at) {
    std::ifstream smaps("/proc/self/smaps");
    const auto address = reinterpret_cast<uintptr_t>(at);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2 && line.find(':') > 8)
            inside = address >= from && address < to;
        else if (inside && line.rfind("VmFlags:", 0) == 0)
            return line.substr(8) + " ";
    }
    return "";
}
}  // namespace

// A large block asks for large pages before its first faults, also for another engine's start
// after the spreading stopped; a small one and one left to its caller do not.
TEST(PixelMemoryTest, LargeBlocksAskForLargePagesWhereTheSystemHasThem) {
    std::ifstream thp("/sys/kernel/mm/transparent_hugepage/enabled");
    std::stringstream mode;
    mode << thp.rdbuf();
    if (!thp || mode.str().find("[never]") != std::string::npos)
        GTEST_SKIP() << "the system has no large pages for programs";
    SpreadPixelPageFaults();
    StopSpreadingPixelPageFaults();
    SpreadPixelPageFaults();
    const size_t size = 9 * 1024 * 1024;
    auto* large = static_cast<unsigned char*>(SDL_malloc(size));
    ASSERT_NE(large, nullptr);
    EXPECT_NE(MappingFlags(large + size / 2).find(" hg "), std::string::npos);
    {
        PixelFaultsLeftToCaller mine;
        void* own = SDL_malloc(size);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(MappingFlags(static_cast<char*>(own) + size / 2).find(" hg "), std::string::npos);
        SDL_free(own);
    }
    StopSpreadingPixelPageFaults();
    void* later = SDL_malloc(size);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(MappingFlags(static_cast<char*>(later) + size / 2).find(" hg "), std::string::npos);
    SDL_free(later);
    SDL_free(large);
}
