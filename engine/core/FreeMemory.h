#pragma once

namespace engine {

// Gives the heap's free pages back to the system. Building a scene and rasterising its first
// pictures frees megabytes that the C library would otherwise keep resident for good.
void ReturnFreeMemory();

}  // namespace engine
