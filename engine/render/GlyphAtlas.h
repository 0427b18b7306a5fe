#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/PixelBlend.h"

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// Where a glyph landed in the atlas: its page and texture coordinates.
struct AtlasSlot {
    int page = 0;
    Vec2 uv0, uv1;  // top-left and bottom-right texture coordinates
};

// Glyph rasters packed into pages of one size, in shelves of similar height so a page holds
// several sizes side by side. Pixels stay on a surface (the source for a new renderer's
// texture); the texture gets only the area added since its last upload.
class GlyphAtlas {
  public:
    static constexpr int kPageSize = 1024;

    explicit GlyphAtlas(int pageSize = kPageSize) : pageSize_(pageSize) {}
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Copies the glyph's pixels in, with a transparent border; false when it cannot fit.
    bool Add(SDL_Surface* glyph, AtlasSlot& out);
    // Adds the area of another atlas's page stretched to w x h as SDL's software renderer
    // stretches a drawn glyph (bilinear), so that drawing the copy needs no scaling, and
    // coloured by the ARGB tint as SDL's colour modulation would colour it at draw time.
    bool AddStretched(const GlyphAtlas& from, int page, const SDL_Rect& area, int w, int h,
                      uint32_t tint, AtlasSlot& out);
    // The same stretch and colour of this atlas's page area into `out` (its size): a size
    // drawn once is stretched into scratch room, a copy kept into another atlas's page.
    bool StretchInto(int page, const SDL_Rect& area, uint32_t tint, const PixelImage& out) const;
    // Drops every page (their textures must no longer be waiting to be drawn).
    void Clear();
    // The page's texture on the current renderer, brought up to date; nullptr without one.
    SDL_Texture* PageTexture(int page);
    // A texture of one part of a page (a glyph's cell, its border with it), for SDL to draw
    // turned text from where the frame is drawn on the processor: the page's own texture
    // would be 4 MB for a title's few glyphs.
    SDL_Texture* PartTexture(int page, const SDL_Rect& part);
    // Drops the textures of pages and parts not asked for in that many frames (the pixels
    // stay).
    void DropIdleTextures(int64_t idleFrames);
    int textureCount() const;  // pages' and parts'
    int pageSize() const { return pageSize_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const SDL_Surface* pagePixels(int page) const { return pages_.at(page).pixels; }
    // The page's pixels for copying glyphs straight into a frame (always up to date).
    PixelView PageView(int page) const;
    // Pixels uploaded to textures since start (tests).
    long long uploadedPixels() const { return uploadedPixels_; }
    // Pixels of glyphs and copies placed on the pages since start (tests).
    long long placedPixels() const { return placedPixels_; }

  private:
    struct Shelf {
        int y = 0, height = 0, penX = 0;
    };
    struct Page {
        SDL_Surface* pixels = nullptr;
        uint64_t id = 0;  // its pixels' (PixelView::id)
        SDL_Texture* texture = nullptr;
        int textureRenderer = -1;
        int64_t textureUsed = 0;  // frame
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
        // Area changed since the texture's last upload; empty when x0 >= x1.
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    bool Place(int w, int h, int& page, int& x, int& y);
    // Finds room for a w x h raster inside a transparent border: its page and top-left pixel.
    bool Cell(int w, int h, int& page, SDL_Rect& at);
    void SlotFor(int page, const SDL_Rect& at, AtlasSlot& out) const;
    static void MarkDirty(Page& p, int x, int y, int w, int h);

    struct Part {
        int page = 0;
        int x = 0, y = 0, w = 0, h = 0;
        SDL_Texture* texture = nullptr;
        int textureRenderer = -1;
        int64_t used = 0;  // frame
    };

    int pageSize_;
    std::vector<Page> pages_;
    std::vector<Part> parts_;
    long long uploadedPixels_ = 0;
    long long placedPixels_ = 0;
};

}  // namespace engine
