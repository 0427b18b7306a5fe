#pragma once

namespace engine {

// Gives the heap's free pages back to the system. Building a scene and rasterising its first
// pictures frees megabytes that the C library would otherwise keep resident for good.
void ReturnFreeMemory();

// Pixel buffers (rasters, textures, glyph pages) get pages of their own that go back to the
// system when freed: otherwise glibc, having freed a few, serves the next ones from its heap,
// where they stay resident among small blocks. Called once at start.
void KeepLargeBlocksApart();

}  // namespace engine
