#pragma once

// Counts allocations through the global operator new (replaced for the test binary) while a
// count is running. Sanitizer builds keep their own allocator: there nothing is counted.
namespace alloc_count {
constexpr bool kAvailable =
#if defined(__SANITIZE_ADDRESS__)
    false;
#else
    true;
#endif
void Begin();  // resets the count and starts counting
long End();    // stops counting; the allocations since Begin
}  // namespace alloc_count
