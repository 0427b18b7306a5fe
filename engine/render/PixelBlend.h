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
    // Names pixels that never change while they live (0: pixels that may change, such as
    // scratch room): equal ids, equal pixels (see `steady` for pixels that gain parts).
    uint64_t id = 0;
    // Or, with `pixels` nullptr, rows kept as runs of one colour (a large gradient takes a
    // few dozen a row): row y's runs go from word runs[y] of this array to word
    // runs[y + 1], each two words, its colour and the column after it. Read with ReadRow.
    const uint32_t* runs = nullptr;
    // Pixels that gain parts, each part placed staying as it is while they live (a glyph page:
    // glyphs are only added to it): equal ids and the same part, equal pixels. They are never
    // composed into a frame's opening (text comes and goes).
    bool steady = false;
    explicit operator bool() const { return pixels != nullptr || runs != nullptr; }
    // The w x h pixels from (x, y) on, as a picture of their own (a view with rows of pixels).
    PixelView Part(int x, int y, int w, int h) const {
        PixelView part = *this;
        part.pixels = pixels + static_cast<long>(y) * pitch + x;
        part.width = w;
        part.height = h;
        return part;
    }
};

// A new id for pixels (see PixelView::id), never given before in this process.
uint64_t NewPixelsId();

// Pixels the engine writes, laid out as a PixelView's.
struct PixelImage {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0, height = 0;
    uint32_t* Row(int y) const { return pixels + static_cast<long>(y) * pitch; }
    explicit operator bool() const { return pixels != nullptr; }
};

namespace blend {
// Row y's n pixels from column x on, into out, from either kind of view; they are inside it.
void ReadRow(const PixelView& view, int y, int x, int n, uint32_t* out);

// Reads a row of a view kept as runs in pieces from left to right, each piece's first run
// found from where the piece before ended rather than from the row's start.
class RunReader {
  public:
    RunReader(const PixelView& view, int y);
    // Columns x to x + n (n > 0, none left of the last piece read) into out.
    void Read(int x, int n, uint32_t* out);

  private:
    const uint32_t* run_;  // the run holding the last piece's last column, or one before
};

// Blends w x h source pixels over the destination's (same channel order; the destination's
// top byte may be unused), giving the very bytes SDL's own unscaled blend gives on this
// machine, several pixels at a time where SDL takes one. Pitches are in words.
void Over(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int w, int h);

// A picture stretched over a rectangle and coloured, for pictures whose size or colour keeps
// changing (a zoom, a pulse, a fade): sampled bilinearly where SDL's linear stretch samples
// (pixel centres mapped onto the source's, edges held), each channel multiplied by the tint's
// byte, then blended as SDL blends a coloured copy. `srcX`/`srcY` give, for each destination
// column and row, the source position in 16.16 fixed point (see StretchSteps); clipping is
// the caller's: it passes the steps of the columns and rows drawn.
void StretchedOver(const PixelView& src, const int* srcX, int w, const int* srcY, int h,
                   uint32_t tintArgb, uint32_t* dst, int dstPitch);
// The w x h pixels from (x, y) on of a view, coloured and blended at one to one as
// StretchedOver blends them (the same bytes); rows kept as runs are tinted once a run.
void TintedCopy(const PixelView& view, int x, int y, int w, int h, uint32_t tintArgb, uint32_t* dst,
                int dstPitch);
// Multiplies each of n pixels' channels by the tint's byte / 255 (SDL's colour and alpha
// modulation), several pixels at a time where the processor allows.
void TintRow(uint32_t* pixels, int n, uint32_t tintArgb);
// Fills w x h pixels with a colour blended over them as SDL's blended fill does: the colour
// weighted by its alpha plus what is there weighted by the rest (the top byte cleared).
void FillOver(uint32_t argb, uint32_t* dst, int dstPitch, int w, int h);
// Whether stretches may use the processor's wider lanes where it has them (by default they
// do); the same bytes either way. Returns whether they now do (tests check both paths).
bool UseWideLanes(bool use);
// The 16.16 source positions of `count` destination pixels starting `first` pixels into a
// span of `span` pixels that shows `size` source pixels (mirrored: the other way round).
void StretchSteps(int size, int span, int first, int count, bool mirrored, int* out);
}  // namespace blend

}  // namespace engine
