#pragma once

namespace engine {

// Gives the heap's free pages back to the system. Building a scene and rasterising its first
// pictures frees megabytes that the C library would otherwise keep resident for good.
void ReturnFreeMemory();

// While the game starts, pixel buffers come from the heap, so those it frees (a picture's
// raster once its look is made) serve the next ones from pages already in use: every fresh
// page costs its fault, and the first frame needs tens of megabytes of them. Called once at
// start.
void ShareLargeBlocksWhileStarting();

// From then on, pixel buffers (rasters, textures, glyph pages) get pages of their own that go
// back to the system when freed: otherwise glibc, having freed a few, serves the next ones
// from its heap, where they stay resident among small blocks. Called at the first trim; the
// heap's free pages go back with it.
void KeepLargeBlocksApart();

}  // namespace engine
