#include "engine/render/PixelPool.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/core/PixelMemory.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine {
namespace {
// A chunk is address space: pages are backed when first written, so a large one costs only
// what is used. The browser's memory is real as soon as it is asked for: smaller there.
#ifdef __EMSCRIPTEN__
constexpr size_t kChunkBytes = size_t{8} << 20;
#else
constexpr size_t kChunkBytes = size_t{64} << 20;
#endif
// Larger looks (a backdrop) are rare, and go through SDL's allocator as its textures did: the
// engine spreads the page faults of SDL's large blocks over threads while play starts.
constexpr size_t kLargestPooled = size_t{1} << 20;

// Classes of 16, 20, 24, 28, 32, 40, 48, 56, 64... words: at most a quarter wasted.
size_t ClassWords(int c) {
    const size_t base = size_t{16} << (c / 4);
    return base + (c % 4) * (base / 4);
}

// The smallest class holding `words`.
int ClassOf(size_t words) {
    int c = 0;
    while (c < PixelPool::kClasses && ClassWords(c) < words) ++c;
    return c;
}

bool Pooled(int c) {
    return c < PixelPool::kClasses && ClassWords(c) * sizeof(uint32_t) <= kLargestPooled;
}

// A free block's whole pages after the one holding its link go back to the system (they read
// as zeros when the block is next used): looks of a size no longer made (the streaks of the
// last volley's angles, a couple of hundred blocks of a few pages each, kept as the drawn part
// of their rows) would otherwise keep theirs for good. A page's call costs a microsecond or
// two, and its fault as much again when the block serves next.
void ReturnPages(void* block, size_t bytes) {
#if defined(__linux__)
    static const uintptr_t page = static_cast<uintptr_t>(std::max(4096L, sysconf(_SC_PAGESIZE)));
    const uintptr_t start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t from = (start + page) & ~(page - 1);
    const uintptr_t to = (start + bytes) & ~(page - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
#else
    (void)block;
    (void)bytes;
#endif
}
}  // namespace

PixelPool& PixelPool::Shared() {
    // Never destroyed: looks held by pictures that outlive statics give their blocks back.
    static PixelPool* pool = new PixelPool;
    return *pool;
}

uint32_t* PixelPool::Take(size_t words) {
    if (words == 0) return nullptr;
    const int c = ClassOf(words);
    if (!Pooled(c)) {
        // The spare serves a size down to half its own: no more is held than was in use.
        if (spare_ && words <= spareWords_ && words >= spareWords_ / 2) {
            SpareReady();
            uint32_t* block = spare_;
            spare_ = nullptr;
            return block;
        }
        return static_cast<uint32_t*>(SDL_malloc(words * sizeof(uint32_t)));
    }
    const size_t bytes = ClassWords(c) * sizeof(uint32_t);
    uint32_t* block = nullptr;
    if (FreeBlock* b = free_[c]) {
        free_[c] = b->next;
        block = reinterpret_cast<uint32_t*>(b);
    } else {
        if (bumpLeft_ < bytes) {
            if (chunkCount_ == kMostChunks) return nullptr;
            char* chunk = static_cast<char*>(std::malloc(kChunkBytes));
            if (!chunk) return nullptr;
            // What the old chunk has left goes to the largest classes it holds.
            const int largest = ClassOf(kLargestPooled / sizeof(uint32_t) + 1) - 1;
            for (int fit = std::min(largest, ClassOf(bumpLeft_ / sizeof(uint32_t) + 1) - 1);
                 fit >= 0; --fit) {
                const size_t fitBytes = ClassWords(fit) * sizeof(uint32_t);
                while (bumpLeft_ >= fitBytes) {
                    auto* rest = reinterpret_cast<FreeBlock*>(bump_);
                    rest->next = free_[fit];
                    free_[fit] = rest;
                    bump_ += fitBytes;
                    bumpLeft_ -= fitBytes;
                }
            }
            chunks_[chunkCount_++] = chunk;
            bump_ = chunk;
            bumpLeft_ = kChunkBytes;
        }
        block = reinterpret_cast<uint32_t*>(bump_);
        bump_ += bytes;
        bumpLeft_ -= bytes;
    }
    return block;
}

bool PixelPool::SameBlock(size_t words, size_t fewer) {
    if (fewer == 0 || fewer > words) return false;
    const int c = ClassOf(words), f = ClassOf(fewer);
    return c == f || (!Pooled(c) && !Pooled(f));
}

void PixelPool::Give(uint32_t* block, size_t words) {
    if (!block) return;
    const int c = ClassOf(words);
    if (!Pooled(c)) {
        // Its own size may be larger (a spare taken for less): only `words` are counted on.
        DropSpare();
        spare_ = block;
        spareWords_ = words;
        spareFrames_ = 0;
        spareLife_ = kGivenFrames;
        return;
    }
    ReturnPages(block, ClassWords(c) * sizeof(uint32_t));
    auto* b = reinterpret_cast<FreeBlock*>(block);
    b->next = free_[c];
    free_[c] = b;
}

void PixelPool::EndFrame() {
    if (spare_ && ++spareFrames_ >= spareLife_) DropSpare();
}

void PixelPool::SpareReady() {
    if (preparing_.joinable()) preparing_.join();
}

void PixelPool::DropSpare() {
    SpareReady();
    if (spare_) SDL_free(spare_);
    spare_ = nullptr;
}

void PixelPool::PrepareSpare(size_t words) {
#if defined(__EMSCRIPTEN__)
    (void)words;
#else
    if (Pooled(ClassOf(words))) return;
    DropSpare();
    uint32_t* block = nullptr;
    {
        PixelFaultsLeftToCaller threadWritesThem;
        block = static_cast<uint32_t*>(SDL_malloc(words * sizeof(uint32_t)));
    }
    if (!block) return;
    const size_t bytes = words * sizeof(uint32_t);
    try {
        preparing_ = std::thread([block, bytes] {
            auto* at = reinterpret_cast<volatile char*>(block);
            for (size_t i = 0; i < bytes; i += 4096) at[i] = 0;  // every page of 4 kB or more
        });
    } catch (...) {
        // No thread to be had: the first large look faults its pages in itself.
    }
    spare_ = block;
    spareWords_ = words;
    spareFrames_ = 0;
    spareLife_ = kPreparedFrames;
#endif
}

}  // namespace engine
