#include "engine/render/VectorPicture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/BandWorkers.h"
#include "engine/core/PixelMemory.h"

// NanoSVG built as SDL_image builds it (IMG_svg.c): the same C runtime calls through SDL, so
// the same bytes come out.
#define free SDL_free
#define malloc SDL_malloc
#define memcpy SDL_memcpy
#define memset SDL_memset
#define qsort SDL_qsort
#define realloc SDL_realloc
#define sscanf SDL_sscanf
#define strchr SDL_strchr
#define strcmp SDL_strcmp
#define strncmp SDL_strncmp
#define strncpy SDL_strlcpy
#define strlen SDL_strlen
#define strstr SDL_strstr
#define strtol SDL_strtol
#define strtoll SDL_strtoll
#define acosf SDL_acosf
#define atan2f SDL_atan2f
#define cosf SDL_cosf
#define ceilf SDL_ceilf
#define fabs SDL_fabs
#define fabsf SDL_fabsf
#define floorf SDL_floorf
#define fmodf SDL_fmodf
#define pow SDL_pow
#define sinf SDL_sinf
// Not sqrt and sqrtf: a square root is correctly rounded whoever computes it, and SDL's is a
// call for every pixel of a radial gradient.
#define tanf SDL_tanf
#define roundf SDL_roundf
#undef HAVE_STDIO_H
#define NSVG_EXPORT static
#define NANOSVG_IMPLEMENTATION
#define NANOSVGRAST_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include "third_party/nanosvg/nanosvg.h"
#include "third_party/nanosvg/nanosvgrast.h"
#pragma GCC diagnostic pop
#undef free
#undef malloc
#undef memcpy
#undef memset
#undef qsort
#undef realloc
#undef sscanf
#undef strchr
#undef strcmp
#undef strncmp
#undef strncpy
#undef strlen
#undef strstr
#undef strtol
#undef strtoll
#undef acosf
#undef atan2f
#undef cosf
#undef ceilf
#undef fabs
#undef fabsf
#undef floorf
#undef fmodf
#undef pow
#undef sinf
#undef tanf
#undef roundf

namespace engine {
namespace {
constexpr int kMaxBands = 8;

int BandCount(int width, int height) {
    // A band is worth a helper from about this many pixels: below, handing it over costs
    // more than it saves. One band where there are no helpers (the browser).
    constexpr long long kPixelsPerBand = 64 * 1024;
    const long long bands = static_cast<long long>(width) * height / kPixelsPerBand;
    return static_cast<int>(std::clamp<long long>(bands, 1, std::min(UsableCores(), kMaxBands)));
}

// Runs work(band) for every band, on this thread and the kept helpers; returns once all are
// done.
template <class Work>
void ForEachBand(int bands, const Work& work) {
    RunBands(bands, std::min(bands, kMaxBands) - 1, work);
}

// An ARGB8888 surface whose pixels are not cleared: the rasteriser clears each row it draws,
// on the thread that draws it.
SDL_Surface* UnclearedSurface(int width, int height) {
    const size_t pitch = static_cast<size_t>(width) * 4;
    PixelFaultsLeftToCaller bandsFaultTheirRows;
    void* pixels = SDL_SIMDAlloc(pitch * static_cast<size_t>(height));
    if (!pixels) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels, width, height, 32, static_cast<int>(pitch), SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        SDL_SIMDFree(pixels);
        return nullptr;
    }
    // The surface owns them, as one of SDL's own would.
    s->flags = (s->flags & ~SDL_PREALLOC) | SDL_SIMD_ALIGNED;
    return s;
}
}  // namespace

std::unique_ptr<VectorPicture> VectorPicture::Parse(const std::string& svgText) {
    std::vector<char> text(svgText.begin(), svgText.end());
    text.push_back('\0');  // parsed in place
    NSVGimage* image = nsvgParse(text.data(), "px", 96.0f);
    if (!image) return nullptr;
    std::unique_ptr<VectorPicture> picture(new VectorPicture(image));
    if (!(image->width > 0 && image->height > 0 && image->width <= 16384 && image->height <= 16384))
        return nullptr;
    picture->width_ = static_cast<int>(SDL_ceilf(image->width));
    picture->height_ = static_cast<int>(SDL_ceilf(image->height));
    return picture;
}

VectorPicture::VectorPicture(NSVGimage* image) : image_(image) {}

VectorPicture::~VectorPicture() {
    nsvgDelete(image_);
}

float VectorPicture::ScaleFor(int width, int height) const {
    // IMG_LoadSizedSVG_RW's own sizing, to the bit.
    float scale = 1.0f;
    if (width > 0 && height > 0)
        scale = std::min(static_cast<float>(width) / image_->width,
                         static_cast<float>(height) / image_->height);
    else if (width > 0)
        scale = static_cast<float>(width) / image_->width;
    else if (height > 0)
        scale = static_cast<float>(height) / image_->height;
    return scale;
}

void VectorPicture::SizeFor(int width, int height, int& w, int& h) const {
    const float scale = ScaleFor(width, height);
    w = static_cast<int>(SDL_ceilf(image_->width * scale));
    h = static_cast<int>(SDL_ceilf(image_->height * scale));
}

namespace {
// The drawing thread's rasteriser: its edge and scanline buffers grow to the largest picture
// drawn and are kept.
struct KeptRasteriser {
    NSVGrasterizer* r = nullptr;
    ~KeptRasteriser() {
        if (r) nsvgDeleteRasterizer(r);
    }
    NSVGrasterizer* get() {
        if (!r) r = nsvgCreateRasterizer();
        return r;
    }
};
thread_local KeptRasteriser tRasteriser;
}  // namespace

bool VectorPicture::Draw(float scale, unsigned char* pixels, int w, int h, int pitch,
                         int askedBands) const {
    const int bands = askedBands > 0 ? std::min(askedBands, h) : BandCount(w, h);
    auto rows = [h, bands](int band, int& y0, int& y1) {
        y0 = static_cast<int>(static_cast<long long>(h) * band / bands);
        y1 = static_cast<int>(static_cast<long long>(h) * (band + 1) / bands);
    };
    // ARGB8888 is B, G, R, A in memory on little-endian machines.
    const int bgra = SDL_BYTEORDER == SDL_LIL_ENDIAN;
    char few[kMaxBands] = {};
    std::vector<char> many;  // only when asked for more bands than a picture is drawn in
    if (bands > kMaxBands) many.assign(static_cast<size_t>(bands), 0);
    char* bandDrawn = bands > kMaxBands ? many.data() : few;
    const std::thread::id caller = std::this_thread::get_id();
    ForEachBand(bands, [&](int band) {
        // A helper's rasteriser goes once its band is drawn: the helpers live as long as the
        // game, and rasterisers kept in each would hold their buffers for good.
        const bool kept = std::this_thread::get_id() == caller;
        NSVGrasterizer* r = kept ? tRasteriser.get() : nsvgCreateRasterizer();
        if (!r) return;
        int y0, y1;
        rows(band, y0, y1);
        nsvgRasterizeRows(r, image_, 0, 0, scale, pixels, w, h, pitch, y0, y1, bgra);
        bandDrawn[band] = 1;
        if (!kept) nsvgDeleteRasterizer(r);
    });
    for (int band = 0; band < bands; ++band)
        if (!bandDrawn[band]) return false;
    ForEachBand(bands, [&](int band) {
        int y0, y1;
        rows(band, y0, y1);
        nsvgDefringeRows(pixels, w, h, pitch, y0, y1);
    });
    if (!bgra) {
        // Big-endian: ARGB8888 is A, R, G, B in memory; turn each R, G, B, A pixel round.
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(pixels + static_cast<size_t>(y) * pitch);
            for (int x = 0; x < w; ++x) {
                const Uint32 p = row[x];  // R G B A, read big-endian
                row[x] = (p >> 8) | (p << 24);
            }
        }
    }
    return true;
}

SDL_Surface* VectorPicture::Rasterise(int width, int height, int askedBands) const {
    int w = 0, h = 0;
    SizeFor(width, height, w, h);
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Surface* surface = UnclearedSurface(w, h);
    if (!surface) return nullptr;
    if (!Draw(ScaleFor(width, height), static_cast<unsigned char*>(surface->pixels), w, h,
              surface->pitch, askedBands)) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

bool VectorPicture::RasteriseInto(int width, int height, const PixelImage& out) const {
    int w = 0, h = 0;
    SizeFor(width, height, w, h);
    if (w <= 0 || h <= 0 || out.width != w || out.height != h) return false;
    return Draw(ScaleFor(width, height), reinterpret_cast<unsigned char*>(out.pixels), w, h,
                out.pitch * 4, 0);
}

}  // namespace engine
