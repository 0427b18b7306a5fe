#pragma once
#include <memory>
#include <string>

struct SDL_Surface;
struct NSVGimage;

#include "engine/render/PixelBlend.h"

namespace engine {

// An SVG document parsed once, rasterised at any size with the NanoSVG inside SDL_image
// (third_party/nanosvg): the same pixels as IMG_LoadSizedSVG_RW, but straight into ARGB8888
// and, for large pictures, as bands of rows drawn on several threads at once.
class VectorPicture {
  public:
    // nullptr when the text holds no picture NanoSVG can size.
    static std::unique_ptr<VectorPicture> Parse(const std::string& svgText);
    ~VectorPicture();
    VectorPicture(const VectorPicture&) = delete;
    VectorPicture& operator=(const VectorPicture&) = delete;

    // The document's own size in pixels (96 per inch), fractions rounded up.
    int width() const { return width_; }
    int height() const { return height_; }

    // As IMG_LoadSizedSVG_RW(width, height): the picture scaled to fit inside that size
    // (keeping its aspect; the surface is the scaled size rounded up). An ARGB8888 surface,
    // the caller's; nullptr when out of memory. Large pictures are drawn as bands of rows on
    // several threads; bands > 0 asks for that many.
    SDL_Surface* Rasterise(int width, int height, int bands = 0) const;
    // The size Rasterise(width, height) gives.
    void SizeFor(int width, int height, int& w, int& h) const;
    // The same pixels into `out`, which has that size (rows `pitch` words apart); a picture
    // of one band is drawn by this thread's rasteriser, kept, so it allocates nothing once
    // warm. False when out of memory.
    bool RasteriseInto(int width, int height, const PixelImage& out) const;

  private:
    explicit VectorPicture(NSVGimage* image);
    float ScaleFor(int width, int height) const;
    bool Draw(float scale, unsigned char* pixels, int w, int h, int pitch, int bands) const;

    NSVGimage* image_;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
