#pragma once
#include <cstdint>

namespace engine {

// Pixels held in 32-bit words (alpha in the top byte, then red, green, blue), rows `pitch`
// words apart.
struct PixelView {
    const uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0, height = 0;
    bool opaque = false;  // every pixel's alpha is full: copied, not blended
    // Names pixels that never change while they live (0: pixels that may change, as a glyph
    // page's): equal ids, equal pixels.
    uint64_t id = 0;
    explicit operator bool() const { return pixels != nullptr; }
};

namespace blend {
// Blends w x h source pixels over the destination's (same channel order; the destination's
// top byte may be unused), giving the very bytes SDL's own unscaled blend gives on this
// machine, several pixels at a time where SDL takes one. Pitches are in words.
void Over(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int w, int h);
}  // namespace blend

}  // namespace engine
