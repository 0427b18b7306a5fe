/*
 * Packs glyph rasters onto square surfaces in main memory and makes textures from them on request.
 * Add and AddStretched reserve a bordered cell through Cell and Place, write the pixels there and
 * report the texture coordinates; nothing is uploaded until PageTexture or PartTexture is called.
 * PageTexture sends the dirty rectangle grown by Cell since the last upload, while PartTexture
 * keeps small textures of single areas in parts_. Each texture is stored with the renderer version
 * it was made under, and is destroyed only while RenderDevice::Owns accepts that version.
 */
#include "engine/render/GlyphAtlas.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Time.h"
#include "engine/render/ExactRasters.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteBatch.h"

namespace engine {
namespace {
constexpr int kPadding = 1;             // empty pixels around each glyph so filtering never bleeds
constexpr Uint32 kClear = 0x00FFFFFFu;  // transparent white, as the glyph rasters' own border
}  // namespace

GlyphAtlas::~GlyphAtlas() {
    Clear();
}

void GlyphAtlas::Clear() {
    SpriteBatch::BeforePixelsChange();
    // SDL frees a renderer's textures along with the renderer, so a handle whose version is no
    // longer owned is dropped without being destroyed. The pages below follow the same rule.
    for (Part& part : parts_)
        if (RenderDevice::Owns(part.textureRenderer)) SDL_DestroyTexture(part.texture);
    parts_.clear();
    for (Page& p : pages_) {
        if (p.texture && RenderDevice::Owns(p.textureRenderer)) SDL_DestroyTexture(p.texture);
        if (!p.pixels) continue;
        // A surface made over the caller's memory does not free it, so the pointer is read before
        // the surface goes and released after it.
        void* memory = p.pixels->pixels;
        SDL_FreeSurface(p.pixels);
        std::free(memory);
    }
    pages_.clear();
}

// A shelf takes glyphs up to a quarter shorter than itself: each size fills shelves of its own
// height, and the page's free space below the last shelf stays for any size.
bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
    // Pages are tried oldest first and the first with a fitting shelf wins; within it the lowest
    // fitting shelf is taken. For h = 20, shelves 20 to 25 high qualify (25 * 4 = 100 <= 20 * 5)
    // and one of 26 does not (104).
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
        Shelf* best = nullptr;
        for (Shelf& s : pages_[i].shelves)
            if (s.height >= h && s.height * 4 <= h * 5 && s.penX + w <= pageSize_ &&
                (!best || s.height < best->height))
                best = &s;
        if (best) {
            page = i;
            x = best->penX;
            y = best->y;
            best->penX += w;
            return true;
        }
    }
    // Only the last page opens new shelves: once another page follows, the rows below its last
    // shelf stay unused. Cell has already refused anything larger than a page, so a fresh page has
    // room for the shelf.
    if (pages_.empty() || pages_.back().nextShelfY + h > pageSize_) {
        // Zeroed memory fresh from the system (the C library's own calloc: SDL's writes every
        // page of a large block at start), so rows take memory only once a shelf clears them:
        // a page is mostly unused rows (4 MB, of which a game's text fills a fifth).
        const size_t bytes = static_cast<size_t>(pageSize_) * pageSize_ * 4;
        void* memory = std::calloc(1, bytes);
        if (!memory) return false;
        Page p;
        p.pixels = SDL_CreateRGBSurfaceWithFormatFrom(memory, pageSize_, pageSize_, 32,
                                                      pageSize_ * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!p.pixels) {
            std::free(memory);
            return false;
        }
        p.id = NewPixelsId();
        pages_.push_back(std::move(p));
    }
    Page& p = pages_.back();
    auto* rows =
        static_cast<Uint32*>(p.pixels->pixels) + static_cast<size_t>(p.nextShelfY) * pageSize_;
    // The zeroed rows are transparent black; made transparent white, they keep linear filtering
    // from darkening the edges of light glyphs.
    std::fill(rows, rows + static_cast<size_t>(h) * pageSize_, kClear);
    p.shelves.push_back({p.nextShelfY, h, w});
    page = static_cast<int>(pages_.size()) - 1;
    x = 0;
    y = p.nextShelfY;
    p.nextShelfY += h;
    return true;
}

void GlyphAtlas::MarkDirty(Page& p, int x, int y, int w, int h) {
    // An upload resets x0 and x1 but leaves the old y values, so an empty area is replaced, not
    // joined.
    if (p.x0 >= p.x1) {
        p.x0 = x;
        p.y0 = y;
        p.x1 = x + w;
        p.y1 = y + h;
        return;
    }
    // One rectangle covers all changes, including whatever lies between them: x 0 to 10 joined
    // with x 50 to 60 resends x 0 to 60.
    p.x0 = std::min(p.x0, x);
    p.y0 = std::min(p.y0, y);
    p.x1 = std::max(p.x1, x + w);
    p.y1 = std::max(p.y1, y + h);
}

bool GlyphAtlas::Cell(int w, int h, int& page, SDL_Rect& at) {
    int cw = w + 2 * kPadding, ch = h + 2 * kPadding;
    if (cw > pageSize_ || ch > pageSize_) return false;
    int x = 0, y = 0;
    if (!Place(cw, ch, page, x, y)) return false;
    // The caller gets the inside of the cell, without its border. A 10 x 12 glyph takes a 12 x 14
    // cell; with the cell's corner at (24, 0), its pixels start at (25, 1).
    at = {x + kPadding, y + kPadding, w, h};
    MarkDirty(pages_[page], x, y, cw,
              ch);  // the border too: a new shelf may cover pixels never sent
    return true;
}

void GlyphAtlas::SlotFor(int page, const SDL_Rect& at, AtlasSlot& out) const {
    const float size = static_cast<float>(pageSize_);
    out.page = page;
    // The coordinates enclose the glyph without its padding. On a 1024 page, x = 256 and w = 64
    // give u from 0.25 to 0.3125.
    out.uv0 = {at.x / size, at.y / size};
    out.uv1 = {(at.x + at.w) / size, (at.y + at.h) / size};
}

bool GlyphAtlas::Add(SDL_Surface* glyph, AtlasSlot& out) {
    int page = 0;
    SDL_Rect at;
    if (!Cell(glyph->w, glyph->h, page, at)) return false;
    // Without blending the blit copies colour and alpha unchanged; blending would weight the
    // colour by alpha. The glyph surface keeps this mode afterwards.
    SDL_SetSurfaceBlendMode(glyph, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(glyph, nullptr, pages_[page].pixels, &at);
    placedPixels_ += static_cast<long long>(glyph->w) * glyph->h;
    SlotFor(page, at, out);
    return true;
}

bool GlyphAtlas::AddStretched(const GlyphAtlas& from, int fromPage, const SDL_Rect& area, int w,
                              int h, uint32_t tint, AtlasSlot& out) {
    // Checked before Cell, so a request refused here takes no room on a page.
    if (fromPage < 0 || fromPage >= from.pageCount() || w <= 0 || h <= 0) return false;
    int page = 0;
    SDL_Rect at;
    if (!Cell(w, h, page, at)) return false;
    const PixelImage dst = raster::ImageOf(pages_[page].pixels);
    // The target points straight into the new cell and uses the page's pitch, so the stretch
    // writes in place without a scratch copy.
    if (!from.StretchInto(fromPage, area, tint, {dst.Row(at.y) + at.x, dst.pitch, w, h}))
        return false;
    placedPixels_ += static_cast<long long>(w) * h;
    SlotFor(page, at, out);
    return true;
}

bool GlyphAtlas::StretchInto(int page, const SDL_Rect& area, uint32_t tint,
                             const PixelImage& out) const {
    if (page < 0 || page >= pageCount() || !out) return false;
    // The engine's stretch gives SDL's linear stretch to the byte (a copy at the same size).
    const PixelImage src = raster::ImageOf(pages_[page].pixels);
    raster::Stretch(src, area.x, area.y, area.w, area.h, out, 0, 0, out.width, out.height);
    // The tint is applied to the stretched result, so the source page keeps its own colours for
    // later copies in other tints.
    raster::Tint(out, tint);
    return true;
}

PixelView GlyphAtlas::PageView(int page) const {
    if (page < 0 || page >= static_cast<int>(pages_.size())) return {};
    const SDL_Surface* s = pages_[page].pixels;
    // SDL gives the pitch in bytes, the view counts it in pixels.
    PixelView view{static_cast<const uint32_t*>(s->pixels), s->pitch / 4, s->w, s->h, false};
    view.id = pages_[page].id;
    view.steady = true;  // a placed glyph's pixels change only when the page goes (Clear)
    return view;
}

SDL_Texture* GlyphAtlas::PageTexture(int page) {
    if (page < 0 || page >= static_cast<int>(pages_.size())) return nullptr;
    Page& p = pages_[page];
    SDL_Renderer* r = RenderDevice::renderer();
    if (!r) return nullptr;
    // Forgetting a former renderer's handle makes the block below create a new texture and refill
    // it from the surface.
    if (p.texture && !RenderDevice::Owns(p.textureRenderer)) p.texture = nullptr;
    if (!p.texture) {
        p.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      pageSize_, pageSize_);
        if (!p.texture) return nullptr;
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
        p.textureRenderer = RenderDevice::rendererVersion();
        // A new texture holds nothing yet: the whole page once (its shelves: nothing is drawn
        // from below them).
        p.x0 = p.y0 = 0;
        p.x1 = pageSize_;
        p.y1 = std::max(1, p.nextShelfY);
    }
    p.textureUsed = Time::frameCount;
    if (p.x0 < p.x1) {
        SDL_Rect area{p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0};
        // The source starts at the area's first pixel, and the full page pitch steps over the rest
        // of each row. On a 1024 page, an area at (8, 2) starts 2 * 4096 + 8 * 4 = 8224 bytes in.
        const auto* src =
            static_cast<const Uint8*>(p.pixels->pixels) + area.y * p.pixels->pitch + area.x * 4;
        SDL_UpdateTexture(p.texture, &area, src, p.pixels->pitch);
        uploadedPixels_ += static_cast<long long>(area.w) * area.h;
        p.x0 = p.x1 = 0;
    }
    return p.texture;
}

SDL_Texture* GlyphAtlas::PartTexture(int page, const SDL_Rect& area) {
    // The upload below reads directly from the surface's memory, so an area reaching past the page
    // would read outside it.
    if (page < 0 || page >= pageCount() || area.x < 0 || area.y < 0 || area.w <= 0 || area.h <= 0 ||
        area.x + area.w > pageSize_ || area.y + area.h > pageSize_)
        return nullptr;
    SDL_Renderer* r = RenderDevice::renderer();
    if (!r) return nullptr;
    // A cell's pixels never change once placed: a texture made once serves until dropped.
    for (Part& part : parts_)
        if (part.page == page && part.x == area.x && part.y == area.y && part.w == area.w &&
            part.h == area.h && RenderDevice::Owns(part.textureRenderer)) {
            // Marking the use here is what keeps DropIdleTextures from removing the part.
            part.used = Time::frameCount;
            return part.texture;
        }
    SDL_Texture* texture =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, area.w, area.h);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const SDL_Surface* pixels = pages_[page].pixels;
    SDL_UpdateTexture(
        texture, nullptr,
        static_cast<const Uint8*>(pixels->pixels) + area.y * pixels->pitch + area.x * 4,
        pixels->pitch);
    uploadedPixels_ += static_cast<long long>(area.w) * area.h;
    // The search passes over an entry left by a former renderer, so the same area may be listed
    // twice until DropIdleTextures or Clear removes the old one.
    parts_.push_back({page, area.x, area.y, area.w, area.h, texture,
                      RenderDevice::rendererVersion(), Time::frameCount});
    return texture;
}

void GlyphAtlas::DropIdleTextures(int64_t idleFrames) {
    for (Page& p : pages_) {
        // With idleFrames = 60, a texture last asked for 60 frames ago stays and one from 61
        // frames ago goes. The next PageTexture call makes it again and uploads all the page's
        // shelves.
        if (!p.texture || Time::frameCount - p.textureUsed <= idleFrames) continue;
        if (RenderDevice::Owns(p.textureRenderer)) SDL_DestroyTexture(p.texture);
        p.texture = nullptr;
    }
    // Parts of a former renderer go whatever their age. Destroying inside the predicate works
    // because remove_if calls it exactly once for each element.
    auto idle = [idleFrames](const Part& part) {
        if (RenderDevice::Owns(part.textureRenderer) && Time::frameCount - part.used <= idleFrames)
            return false;
        if (RenderDevice::Owns(part.textureRenderer)) SDL_DestroyTexture(part.texture);
        return true;
    };
    parts_.erase(std::remove_if(parts_.begin(), parts_.end(), idle), parts_.end());
}

int GlyphAtlas::textureCount() const {
    int n = 0;
    for (const Page& p : pages_) n += p.texture && RenderDevice::Owns(p.textureRenderer);
    for (const Part& part : parts_) n += RenderDevice::Owns(part.textureRenderer);
    return n;
}
}  // namespace engine
