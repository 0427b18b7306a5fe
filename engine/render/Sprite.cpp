#include "engine/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include <pugixml.hpp>

#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ExactRasters.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/VectorPicture.h"

namespace engine {
namespace {
constexpr int kMaxRaster = 4096;

std::map<std::string, SpriteRef>& Cache() {
    static std::map<std::string, SpriteRef> cache;
    return cache;
}

bool EndsWith(const std::string& s, const char* tail) {
    size_t n = std::char_traits<char>::length(tail);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
    return true;
}

// Rounds a raster size up so small changes of the drawn size reuse the raster.
int Quantise(float pixels) {
    int p = static_cast<int>(std::ceil(std::max(pixels, 1.0f)));
    int step = p <= 64 ? 8 : 16;
    return std::min(kMaxRaster, (p + step - 1) / step * step);
}
}  // namespace

SpriteRef Sprite::Load(const std::string& resourcePath) {
    auto& cache = Cache();
    auto it = cache.find(resourcePath);
    if (it != cache.end()) return it->second;
    auto file = Resources::Resolve(resourcePath, {".svg", ".png"});
    SpriteRef sprite;
    if (!file)
        Log::Error("No picture \"" + resourcePath + "\" (.svg or .png) in the assets");
    else
        sprite = FromFile(*file);
    if (sprite) sprite->name_ = resourcePath;
    cache[resourcePath] = sprite;  // a failure is reported once, not at every look-up
    return sprite;
}

SpriteRef Sprite::FromFile(const std::string& path) {
    if (EndsWith(path, ".svg")) {
        std::string text;
        if (!ReadWholeFile(path, text)) {
            Log::Error("Cannot read the picture " + path);
            return nullptr;
        }
        return FromSvg(text, path);
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Error("Cannot load the picture " + path + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error("Cannot convert the picture " + path + ": " + SDL_GetError());
        return nullptr;
    }
    SpriteRef s(new Sprite());
    s->name_ = path;
    s->bitmap_ = rgba;
    s->width_ = rgba->w;
    s->height_ = rgba->h;
    return s;
}

namespace {
// A length of the <svg> element in plain pixels ("64" or "64px"); 0 for anything else.
int PixelLength(const char* text) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || !(v >= 1 && v <= 16384)) return 0;
    if (*end != '\0' && std::strcmp(end, "px") != 0) return 0;
    return static_cast<int>(std::lround(v));
}

// The document's own size, read from its root element: rasterising a whole picture only to
// learn its size was most of the start-up's time. Sizes in other units (or none) are left
// to the rasteriser, which knows them.
bool SvgSize(const std::string& svgText, int& width, int& height, bool& wellFormed) {
    pugi::xml_document doc;
    wellFormed = static_cast<bool>(doc.load_buffer(svgText.data(), svgText.size()));
    pugi::xml_node root = doc.document_element();
    if (!wellFormed || std::strcmp(root.name(), "svg") != 0) return false;
    width = PixelLength(root.attribute("width").as_string());
    height = PixelLength(root.attribute("height").as_string());
    return width > 0 && height > 0;
}
}  // namespace

SpriteRef Sprite::FromSvg(const std::string& svgText, const std::string& name) {
    int width = 0, height = 0;
    bool wellFormed = false;
    const bool sized = SvgSize(svgText, width, height, wellFormed);
    SpriteRef s(new Sprite());
    s->name_ = name;
    if (sized) {
        // Parsed at its first raster: a scene loads many pictures it does not draw at once.
        s->svg_ = svgText;
    } else {
        // Parsed now for its size, and kept for every raster.
        auto picture = wellFormed ? VectorPicture::Parse(svgText) : nullptr;
        if (!picture) {
            Log::Error("Cannot read the vector picture " + name);
            return nullptr;
        }
        width = picture->width();
        height = picture->height();
        s->vector_ = std::move(picture);
    }
    s->width_ = width;
    s->height_ = height;
    return s;
}

SpriteRef Sprite::FromPixels(int width, int height, const std::vector<uint8_t>& rgba,
                             const std::string& name) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        Log::Error("Picture " + name + ": too few pixels for its size");
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    for (int y = 0; y < height; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            row[x] = (Uint32(p[3]) << 24) | (Uint32(p[0]) << 16) | (Uint32(p[1]) << 8) | p[2];
        }
    }
    SpriteRef s(new Sprite());
    s->name_ = name;
    s->bitmap_ = surface;
    s->width_ = width;
    s->height_ = height;
    return s;
}

SpriteRef Sprite::White() {
    static SpriteRef white = FromPixels(4, 4, std::vector<uint8_t>(64, 255), "white");
    return white;
}

SpriteRef Sprite::SoftDot() {
    static SpriteRef dot = [] {
        const int n = 64;
        std::vector<uint8_t> px(n * n * 4, 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                float a = Clamp01(1.0f - d);
                a = a * a * (3 - 2 * a);  // smooth falloff to the rim
                px[(y * n + x) * 4 + 3] =
                    static_cast<uint8_t>(std::lround(Clamp01(a * 1.4f) * 255));
            }
        return FromPixels(n, n, px, "soft-dot");
    }();
    return dot;
}

void Sprite::ClearCache() {
    Cache().clear();
}

Sprite::~Sprite() {
    DropTexture();
    if (bitmap_) SDL_FreeSurface(bitmap_);
}

void Sprite::DropTexture() {
    if (textureView_) SpriteBatch::BeforePixelsChange();  // a held stretch may read it
    // A texture of a renderer that is gone went with it.
    if (texture_ && RenderDevice::Owns(textureRenderer_)) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    textureView_ = {};
    texW_ = texH_ = 0;
}

bool Sprite::Rasterise(int width, int height) {
    SDL_Renderer* r = RenderDevice::renderer();
    if (!r) return false;
    // Where the engine can read a texture's pixels it stretches and colours the picture itself
    // (see SpriteBatch::DrawScaled): SDL makes and frees surfaces for that at every draw.
    PixelView view;
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    // A vector picture is rasterised straight into such a texture: a large one (a border
    // breathing in size) would otherwise take its size twice while it is made.
    if (isVector() && RenderDevice::texturePixelsReadable())
        if (const VectorPicture* picture = Parsed()) {
            picture->SizeFor(width, height, w, h);
            tex = RenderDevice::ReadableTexture(
                SDL_PIXELFORMAT_ARGB8888, w, h,
                [&](const PixelImage& into) { return picture->RasteriseInto(width, height, into); },
                view);
        }
    if (!tex) {
        SDL_Surface* surface = nullptr;
        if (isVector()) {
            surface = VectorAt(width, height);
            if (!surface) return false;
        } else {
            surface = bitmap_;
        }
        const PixelImage from = raster::ImageOf(surface);
        if (surface->format->format == SDL_PIXELFORMAT_ARGB8888)
            tex = RenderDevice::ReadableTexture(
                SDL_PIXELFORMAT_ARGB8888, surface->w, surface->h,
                [&](const PixelImage& into) {
                    for (int y = 0; y < into.height; ++y)
                        std::copy_n(from.Row(y), into.width, into.Row(y));
                    return true;
                },
                view);
        if (!tex) tex = SDL_CreateTextureFromSurface(r, surface);
        w = surface->w;
        h = surface->h;
        if (surface != bitmap_) SDL_FreeSurface(surface);
    }
    if (!tex) {
        Log::Error("Cannot upload the picture " + name_ + ": " + SDL_GetError());
        return false;
    }
    DropTexture();
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    texture_ = tex;
    textureView_ = view;
    texW_ = w;
    texH_ = h;
    textureRenderer_ = RenderDevice::rendererVersion();
    rasterWindowSize_ = RenderDevice::sizeVersion();
    ++rasterCount_;
    lastRasterWidth_ = w;
    return true;
}

const VectorPicture* Sprite::Parsed() {
    if (!vector_ && !svg_.empty()) {
        vector_ = VectorPicture::Parse(svg_);
        if (vector_) std::string().swap(svg_);
        // Kept as the source otherwise, so the picture stays a vector one that fails to draw.
        else if (!std::exchange(unreadable_, true))
            Log::Error("Cannot read the vector picture " + name_);
    }
    return vector_.get();
}

SDL_Surface* Sprite::VectorAt(int width, int height) {
    const VectorPicture* picture = Parsed();
    SDL_Surface* surface = picture ? picture->Rasterise(width, height) : nullptr;
    if (!surface) Log::Error("Cannot rasterise the picture " + name_);
    return surface;
}

SDL_Texture* Sprite::TextureFor(float pixelWidth, float pixelHeight) {
    textureUsed_ = Time::frameCount;
    if (texture_ && !RenderDevice::Owns(textureRenderer_)) {
        texture_ = nullptr;  // its renderer is gone
        textureView_ = {};
        texW_ = texH_ = 0;
    }
    if (!isVector()) {
        if (!texture_) Rasterise(width_, height_);
        return texture_;
    }
    // Raster wide enough for the drawn width and for the drawn height at the picture's aspect.
    int want = Quantise(std::max(std::fabs(pixelWidth), std::fabs(pixelHeight) * aspect()));
    bool resized = rasterWindowSize_ != RenderDevice::sizeVersion();
    if (!texture_ || want > texW_ || (resized && want != texW_)) {
        int h = std::max(1, static_cast<int>(std::lround(want / aspect())));
        Rasterise(want, h);
    } else if (resized) {
        rasterWindowSize_ = RenderDevice::sizeVersion();
    }
    return texture_;
}

}  // namespace engine
