#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/PixelBlend.h"

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// One look of a picture: an exact pixel size, a colour multiplied in and a variant (how the
// picture was laid out into that size: whole, mirrored, nine-sliced...).
struct RasterKey {
    int width = 0, height = 0;
    uint32_t tint = 0xFFFFFFFF;  // ARGB bytes multiplied into every pixel
    uint32_t variant = 0;        // the drawing's own code for the layout
    int layout[6] = {};          // and its measures
    bool operator==(const RasterKey& o) const {
        if (width != o.width || height != o.height || tint != o.tint || variant != o.variant)
            return false;
        for (int i = 0; i < 6; ++i)
            if (layout[i] != o.layout[i]) return false;
        return true;
    }
};

struct RasterKeyHash {
    size_t operator()(const RasterKey& k) const;
};

// A part of a look worth copying, in its pixels: large looks that are mostly clear (a frame,
// a glow) are copied as the parts that hold something.
struct PixelSpan {
    int x = 0, y = 0, w = 0, h = 0;
};
using PixelSpans = std::vector<PixelSpan>;

// The looks of one picture made for a renderer that draws on the processor. SDL's software
// blitter is quick only when it copies unscaled, unmodulated pixels of the target's format,
// so such renderers get each look prepared once and then copied as it is. Looks not used for
// a while are dropped; a picture whose colour keeps changing (a fade through colours) makes
// so many looks that it is drawn with the colour applied at draw time instead.
// A window size change drops them all: every drawn size changes with it.
class ExactRasters {
  public:
    ExactRasters() = default;
    ~ExactRasters();
    ExactRasters(const ExactRasters&) = delete;
    ExactRasters& operator=(const ExactRasters&) = delete;

    struct Hit {
        SDL_Texture* texture = nullptr;
        const PixelSpans* spans = nullptr;  // nullptr: copy it whole
        // The texture's own pixels, for translucent looks on a renderer that lets them be
        // read (see RenderDevice::texturePixelsReadable); empty otherwise.
        PixelView pixels;
    };
    // The texture of that look (nullptr when it is not made yet) and its parts.
    Hit Find(const RasterKey& key);
    // Makes the look from ARGB8888 pixels (the surface stays the caller's). Textures with no
    // translucent pixel are marked opaque (no blending) so they are copied as rows.
    Hit Add(const RasterKey& key, SDL_Surface* pixels);
    // The untinted pixels of a variant at a size, kept to tint again without rasterising.
    SDL_Surface* FindBase(const RasterKey& key);
    void AddBase(const RasterKey& key, SDL_Surface* pixels);  // takes the surface
    // Called when a look is missing: true when it should be made in white and coloured at
    // draw time, because the picture's colour keeps changing (new colours for shapes already
    // made, many within a second) so each look would serve a frame or two.
    // `costly`: the look would be rasterised again (no untinted pixels kept for it).
    bool ColourAtDrawTime(const RasterKey& missing, bool costly = false);
    // Called when a look is missing: true while the picture's drawn size keeps changing (a
    // panel popping in), when it is better drawn scaled from a shared raster until it settles.
    bool ScaleAtDrawTime(const RasterKey& missing);
    void Clear();
    int count() const { return static_cast<int>(live_); }

  private:
    struct Look {
        RasterKey key;
        SDL_Texture* texture = nullptr;
        SDL_Surface* base = nullptr;
        int64_t lastUse = 0;
        int renderer = -1;
        size_t bytes = 0;
        std::shared_ptr<const PixelSpans> spans;
        PixelView pixels;
    };
    void DropStale();
    void ForgetOtherWindowSizes();
    void Release(Look& look);
    void Forget(size_t slot);  // releases the look there and frees its slot
    size_t NewSlot();

    // The frames of the last N changes seen: changing steadily while the oldest is recent.
    template <int N>
    struct Changes {
        int64_t frames[N] = {};
        int next = 0;
        void Note(int64_t frame) {
            frames[next] = frame;
            next = (next + 1) % N;
        }
        int64_t last() const { return frames[(next + N - 1) % N]; }
        bool AllWithin(int64_t now, int64_t window) const {
            return frames[next] > 0 && now - frames[next] < window;  // only once N came
        }
    };

    // Slots of looks, reused once freed, and where each look and each base sits among them:
    // a volley of streaks uses hundreds.
    std::vector<Look> looks_;
    std::vector<size_t> free_;
    size_t live_ = 0;
    std::unordered_map<RasterKey, size_t, RasterKeyHash> textures_, bases_;
    Changes<16> recoloured_;  // new colours asked for
    uint32_t lastMissTint_ = 0xFFFFFFFF;
    Changes<2> resized_;  // frames in which a new size was asked for
    int lastMissWidth_ = 0, lastMissHeight_ = 0;
    size_t bytes_ = 0;
    int windowSize_ = -1;    // the window size version the looks were made for
    int64_t lastSweep_ = 0;  // frame of the last sweep for stale looks
};

// Pixel work on ARGB8888 surfaces for those looks.
namespace raster {
// A new ARGB8888 surface (nullptr when out of memory).
SDL_Surface* NewSurface(int width, int height);
// Multiplies each pixel by the tint's ARGB bytes, as SDL's own colour and alpha modulation do.
void Tint(SDL_Surface* surface, uint32_t tintArgb);
void Tint(SDL_Surface* surface, const SDL_Rect& area, uint32_t tintArgb);
// The picture turned by that angle (radians, clockwise on screen) about its centre into the
// middle of dst, sampled bilinearly (colours weighted by their alpha).
void Rotate(SDL_Surface* src, float radians, SDL_Surface* dst);
// Bilinear copy of a source rectangle into a destination rectangle (no blending).
void Stretch(SDL_Surface* src, int sx, int sy, int sw, int sh, SDL_Surface* dst, int dx, int dy,
             int dw, int dh);
void Mirror(SDL_Surface* surface, bool horizontal, bool vertical);
bool Opaque(SDL_Surface* surface);
// The parts of a large, mostly clear picture that hold anything, as few rectangles of whole
// tiles; nullptr when copying it whole costs about the same.
std::shared_ptr<const PixelSpans> Spans(SDL_Surface* surface);
}  // namespace raster

}  // namespace engine
