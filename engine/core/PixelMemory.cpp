#include "engine/core/PixelMemory.h"

#include "engine/core/BandWorkers.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>

#if !defined(__EMSCRIPTEN__)
#include <unistd.h>

#include <algorithm>
#endif

namespace engine {
namespace {
thread_local bool tFaultsLeftToCaller = false;
std::atomic<bool> gSpreading{true};  // read by every thread that allocates through SDL
}  // namespace

PixelFaultsLeftToCaller::PixelFaultsLeftToCaller() : before_(tFaultsLeftToCaller) {
    tFaultsLeftToCaller = true;
}

PixelFaultsLeftToCaller::~PixelFaultsLeftToCaller() {
    tFaultsLeftToCaller = before_;
}

#if !defined(__EMSCRIPTEN__)
namespace {
// From this size a block's faults are spread: below, handing them over costs more than it saves.
constexpr size_t kSpreadFrom = 2 * 1024 * 1024;
constexpr size_t kBytesPerHelper = 2 * 1024 * 1024;
constexpr int kMaxHelpers = 3;

// Writes a zero into each page of the block, a share of the pages per thread. The block is
// fresh (its bytes unset) or, from calloc, already zero.
void FaultIn(void* block, size_t size) {
    static const size_t page = static_cast<size_t>(std::max(4096L, sysconf(_SC_PAGESIZE)));
    const int cores = UsableCores();
    auto* bytes = static_cast<volatile char*>(block);
    const int helpers = std::max(
        0, std::min({kMaxHelpers, cores - 1, static_cast<int>(size / kBytesPerHelper) - 1}));
    const size_t share = (size / (helpers + 1) + page - 1) / page * page;
    RunBands(helpers + 1, helpers, [bytes, size, share](int band) {
        const size_t from = share * static_cast<size_t>(band);
        for (size_t at = from; at < std::min(from + share, size); at += page) bytes[at] = 0;
    });
}

void* SDLCALL Malloc(size_t size) {
    void* block = std::malloc(size);
    if (block && size >= kSpreadFrom && !tFaultsLeftToCaller &&
        gSpreading.load(std::memory_order_relaxed))
        FaultIn(block, size);
    return block;
}

void* SDLCALL Calloc(size_t count, size_t size) {
    void* block = std::calloc(count, size);
    if (block && size && count >= kSpreadFrom / size && !tFaultsLeftToCaller &&
        gSpreading.load(std::memory_order_relaxed))
        FaultIn(block, count * size);
    return block;
}

void* SDLCALL Realloc(void* block, size_t size) {
    return std::realloc(block, size);
}

void SDLCALL Free(void* block) {
    std::free(block);
}
}  // namespace

void SpreadPixelPageFaults() {
    static const bool done = SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free) == 0;
    (void)done;
}
#else
void SpreadPixelPageFaults() {}
#endif

void StopSpreadingPixelPageFaults() {
    gSpreading.store(false, std::memory_order_relaxed);
}

}  // namespace engine
