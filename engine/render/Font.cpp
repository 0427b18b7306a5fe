#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>

#include "engine/core/Folders.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr int kBuckets[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128, 160, 200, 256};
struct Library {
    GlyphAtlas atlas;  // first, so that it outlives the fonts
    std::map<int, std::unique_ptr<Font>> fonts;
    std::string face[2] = {"fonts/Comfortaa-Regular", "fonts/Comfortaa-Bold"};
    bool failed[2] = {false, false};
    float pointsPerLinePixel[2] = {0, 0};  // point size per pixel of line height
    int rasterised = 0;
};
Library& Lib() {
    static Library lib;
    return lib;
}
}  // namespace

int Font::BucketFor(float pixelSize) {
    for (int b : kBuckets)
        if (b >= pixelSize) return b;
    return kBuckets[std::size(kBuckets) - 1];
}

GlyphAtlas& Font::Atlas() {
    return Lib().atlas;
}

int Font::glyphsRasterised() {
    return Lib().rasterised;
}

void Font::SetFaceResource(bool bold, const std::string& resourcePath) {
    Library& lib = Lib();
    lib.face[bold] = resourcePath;
    lib.failed[bold] = false;
    lib.pointsPerLinePixel[bold] = 0;
    for (auto it = lib.fonts.begin(); it != lib.fonts.end();)
        it = (it->first / 1000 == (bold ? 1 : 0)) ? lib.fonts.erase(it) : std::next(it);
}

Font* Font::Get(bool bold, float lineHeightPixels) {
    Library& lib = Lib();
    if (lib.pointsPerLinePixel[bold] == 0) {
        // A face's line is taller than its point size; measure once so buckets match lines.
        Font* probe = Open(bold, 64);
        if (!probe) return nullptr;
        lib.pointsPerLinePixel[bold] = 64.0f / probe->lineHeight();
    }
    return Open(bold, BucketFor(lineHeightPixels * lib.pointsPerLinePixel[bold]));
}

Font* Font::Open(bool bold, int bucket) {
    Library& lib = Lib();
    int key = (bold ? 1000 : 0) + bucket;
    auto it = lib.fonts.find(key);
    if (it != lib.fonts.end()) return it->second.get();
    if (lib.failed[bold]) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("Cannot start the font renderer: ") + TTF_GetError());
        lib.failed[bold] = true;
        return nullptr;
    }
    auto file = Resources::Resolve(lib.face[bold], {".ttf", ".otf"});
    TTF_Font* face = file ? TTF_OpenFont(file->c_str(), bucket) : nullptr;
    if (!face) {
        Log::Error("Cannot open the font \"" + lib.face[bold] + "\"" +
                   (file ? std::string(": ") + TTF_GetError() : std::string()));
        lib.failed[bold] = true;
        return nullptr;
    }
    TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
    auto font = std::unique_ptr<Font>(new Font(face, bucket));
    Font* raw = font.get();
    lib.fonts[key] = std::move(font);
    return raw;
}

Font::Font(TTF_Font* face, int pixelSize) : face_(face), pixelSize_(pixelSize) {
    lineHeight_ = static_cast<float>(TTF_FontHeight(face));
    ascent_ = static_cast<float>(TTF_FontAscent(face));
    glyphs_.reserve(128);
}

Font::~Font() {
    if (face_ && TTF_WasInit()) TTF_CloseFont(face_);
}

float Font::Kerning(uint32_t previous, uint32_t next) const {
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face_, previous, next));
}

const Glyph* Font::GetGlyph(uint32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return &it->second;
    if (std::find(missing_.begin(), missing_.end(), codepoint) != missing_.end())
        return codepoint == '?' ? nullptr : GetGlyph('?');
    if (!TTF_GlyphIsProvided32(face_, codepoint)) {
        missing_.push_back(codepoint);
        return codepoint == '?' ? nullptr : GetGlyph('?');
    }
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(face_, codepoint, &minx, &maxx, &miny, &maxy, &advance);
    Glyph g;
    g.advance = static_cast<float>(advance);
    g.height = lineHeight_;
    g.xOffset = static_cast<float>(std::min(0, minx));
    SDL_Surface* surface = nullptr;
    if (maxx > minx && maxy > miny)
        surface = TTF_RenderGlyph32_Blended(face_, codepoint, SDL_Color{255, 255, 255, 255});
    if (surface) {
        AtlasSlot slot;
        if (!Lib().atlas.Add(surface, slot)) {
            SDL_FreeSurface(surface);
            missing_.push_back(codepoint);
            return nullptr;
        }
        g.page = slot.page;
        g.uv0 = slot.uv0;
        g.uv1 = slot.uv1;
        g.width = static_cast<float>(surface->w);
        g.height = static_cast<float>(surface->h);
        SDL_FreeSurface(surface);
        ++Lib().rasterised;
    } else {
        g.empty = true;  // white space: advance only
    }
    return &glyphs_.emplace(codepoint, g).first->second;
}

}  // namespace engine
