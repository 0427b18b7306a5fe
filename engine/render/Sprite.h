#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/PixelBlend.h"

struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class ExactRasters;
class VectorPicture;
struct PixelSpan;

class Sprite;
using SpriteRef = std::shared_ptr<Sprite>;

// Nine-slice insets in source pixels of the picture's own size.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

// A picture. Vector pictures (SVG) keep their parsed document and are rasterised at the size
// they are drawn at, again when the window size changes; bitmaps (PNG) are uploaded once.
class Sprite {
  public:
    // "images/ball_skin_03": tries .svg then .png under the assets folder; cached by path.
    // Logs an error (once per path) and returns nullptr when nothing loads.
    static SpriteRef Load(const std::string& resourcePath);
    // A picture from a file path (not cached).
    static SpriteRef FromFile(const std::string& path);
    // A picture from SVG text; width/height 0 take the document's own size.
    static SpriteRef FromSvg(const std::string& svgText, const std::string& name = "svg");
    // A bitmap from 32-bit pixels in R, G, B, A byte order, row by row from the top.
    static SpriteRef FromPixels(int width, int height, const std::vector<uint8_t>& rgba,
                                const std::string& name = "pixels");
    // Built-in pictures: a white square and a soft round dot (particles).
    static SpriteRef White();
    static SpriteRef SoftDot();
    // Drops the path cache (pictures in use stay alive).
    static void ClearCache();

    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    const std::string& name() const { return name_; }
    // Natural size in source pixels (an SVG's own document size).
    Vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    float aspect() const { return height_ > 0 ? static_cast<float>(width_) / height_ : 1.0f; }
    bool isVector() const { return vector_ || !svg_.empty(); }

    void SetBorder(float left, float bottom, float right, float top) {
        border_ = {left, bottom, right, top};
    }
    const SpriteBorder& border() const { return border_; }
    // Its drawn colours will change (a frame that flashes a warning colour): on the processor
    // its looks are made in white from the first and coloured as they are drawn, so a new
    // colour never waits for a raster.
    void ExpectColourChanges();

    // Drawing use: a texture good for drawing the whole picture at that many pixels.
    // Vector pictures grow their raster when drawn larger and re-rasterise at the first draw
    // after a window size change; steady drawing at one size reuses the texture.
    SDL_Texture* TextureFor(float pixelWidth, float pixelHeight);
    // The pixels of the texture TextureFor last gave, where the engine can read them.
    const PixelView& texturePixels() const { return textureView_; }

    // Renderers that draw on the processor (SDL's software one) copy pictures quickly only
    // when they need no scaling and no colour change, so on those the picture is prepared at
    // the exact drawn size with the colour multiplied in (see ExactRasters). True on such a
    // renderer.
    static bool DrawsExact();
    // Every picture not drawn for that long gives up its prepared looks now (see
    // ExactRasters::ForgetIdle): for a scene that leaves part of what it drew for a while.
    static void ForgetIdleLooks(float seconds);
    struct ExactLook {
        SDL_Texture* texture = nullptr;  // a look SDL draws
        PixelView pixels;                // or one the engine copies itself
        bool tinted = false;  // the colour is in the pixels: draw with opaque white
        // The parts worth copying (in its pixels), nullptr for all of it.
        const PixelSpan* spans = nullptr;
        int spanCount = 0;
        explicit operator bool() const { return texture || pixels; }
    };
    // The whole picture at exactly width x height pixels (stretched when the aspect differs),
    // mirrored as asked.
    ExactLook Exact(int width, int height, Color tint, bool mirrorX = false, bool mirrorY = false);
    // A look already made at a size close to width x height (a few hundredths off at most),
    // to stretch over it while the picture's size keeps changing (a border breathing) instead
    // of drawing it from a raster of its own; nothing when there is none. Its size is its
    // pixels'.
    ExactLook ExactNear(int width, int height, Color tint, bool mirrorX = false,
                        bool mirrorY = false);
    // Where the engine writes the frame: the picture rasterised whole to stretch over a size
    // that keeps changing (a zoom, a flash, a beam thinning), at least that many pixels, kept
    // among its looks (only its parts when it is mostly clear: a border is 4.7 MB whole at
    // full HD, 1.3 as parts) rather than as a texture. The whole raster kept to fit its
    // looks (a beam's) serves when it is large enough. Nothing for a bitmap, or elsewhere.
    ExactLook ScaledSource(float pixelWidth, float pixelHeight);
    // Nine-sliced into width x height pixels: the borders drawn from the picture rasterised at
    // sourceWidth x sourceHeight, at these pixel widths, the rest stretched between them.
    struct Slices {
        int sourceWidth = 0, sourceHeight = 0;
        int left = 0, right = 0, top = 0, bottom = 0;
    };
    ExactLook ExactSliced(int width, int height, const Slices& slices, Color tint);
    // The picture at width x height pixels turned by that angle (radians, clockwise on
    // screen, kept to steps of 1.4 degrees) about its centre; the look is the turned
    // picture's bounding box, its size in boxWidth x boxHeight.
    ExactLook ExactTurned(int width, int height, float radians, Color tint, int& boxWidth,
                          int& boxHeight);
    // Looks kept for the software renderer, and their pixels' bytes (tests).
    int exactLookCount() const;
    size_t exactLookBytes() const;
    // Those and the texture drawn scaled from (tests).
    size_t pixelBytes() const;
    // How often this picture has been rasterised or uploaded (tests).
    int rasterCount() const { return rasterCount_; }
    int rasterWidth() const { return lastRasterWidth_; }

  private:
    Sprite() = default;
    bool Rasterise(int width, int height);
    // The picture at exactly width x height, in memory from the looks' pool, the caller's
    // (to keep as a base or to give back); nullptr pixels, logged, when that fails.
    PixelImage WholeAt(ExactRasters& looks, int width, int height);
    // The vector picture rasterised to fit width x height into w x h pixels from the looks'
    // pool, counted; nullptr pixels, logged, when that fails.
    PixelImage RasteriseRoom(ExactRasters& looks, const VectorPicture& picture, int width,
                             int height, int w, int h);
    // The size a vector picture is rasterised at to cover width x height at its own aspect.
    void CoverRaster(int width, int height, int& w, int& h) const;
    // The vector picture rasterised to fit width x height (ARGB8888, the caller's); nullptr,
    // with the error logged, when that fails.
    SDL_Surface* VectorAt(int width, int height);
    // The vector picture, parsed at its first use; nullptr, logged once, when unreadable.
    const VectorPicture* Parsed();
    ExactRasters& exact();
    void DropIdleTexture();
    void DropTexture();

    std::string name_;
    std::string svg_;                        // vector source, until parsed
    std::unique_ptr<VectorPicture> vector_;  // vector source, parsed
    bool unreadable_ = false;                // its source would not parse
    SDL_Surface* bitmap_ = nullptr;          // bitmap source (kept for renderer changes)
    int width_ = 0, height_ = 0;
    SpriteBorder border_;
    SDL_Texture* texture_ = nullptr;
    PixelView textureView_;  // its pixels, where the engine can read them
    int texW_ = 0, texH_ = 0;
    int textureRenderer_ = -1;   // renderer generation the texture belongs to
    int rasterWindowSize_ = -1;  // window size version the raster was made for
    int rasterCount_ = 0;
    int lastRasterWidth_ = 0;
    int64_t textureUsed_ = 0;  // frame of the last draw through TextureFor
    int scaledRastersDropped_ = 0;  // scaled rasters dropped unused: it keeps coming back
    std::unique_ptr<ExactRasters> exact_;
    bool colourChanges_ = false;  // see ExpectColourChanges
};

}  // namespace engine
