#include "tests/engine/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

namespace alloc_count {
void Begin() {
    gAllocations = 0;
    gCounting = true;
}
long End() {
    gCounting = false;
    return gAllocations;
}
}  // namespace alloc_count

#if !defined(__SANITIZE_ADDRESS__)
// The replacement pair below is malloc/free on purpose; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (gCounting) ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif
