#pragma once
#include <memory>
#include <string>

struct SDL_Surface;
struct NSVGimage;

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

  private:
    explicit VectorPicture(NSVGimage* image);

    NSVGimage* image_;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
