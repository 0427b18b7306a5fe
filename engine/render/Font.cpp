#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>

#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteBatch.h"

namespace engine {
namespace {
constexpr int kBuckets[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128, 160, 200, 256};
// Glyphs stretched to the pixel size they are drawn at (software renderer only); 512-pixel
// pages, as the play screen draws few sizes.
constexpr int kStretchedPageSize = 512;
// Text growing or shrinking (a pop-in, a pulse) passes through many sizes: past this many
// pages the copies are dropped and made again as they are drawn. A screen whose text needs
// them all at once (they were all drawn from lately) gets more pages instead, up to a bound.
constexpr int kFirstStretchedPages = 4;
constexpr int kMostStretchedPages = 32;
// Copies are coloured too: SDL modulates through its slowest blitter. Text fading through
// colours would make copies a frame, so only this many colours in use are baked; more (or any
// text not fully opaque) is coloured at draw time.
constexpr size_t kBakedColours = 16;
constexpr int64_t kColourIdleFrames = 60;
constexpr uint32_t kUncoloured = 0xFFFFFFFF;
constexpr int64_t kIdleTextureFrames = 180;
// Copies not drawn from in this many frames (a panel's text settled at its own size) give
// their pages back.
constexpr int64_t kIdleCopyFrames = 600;

// A stretched copy: where it comes from, the size it is drawn at and its colour.
struct CopyKey {
    uint64_t where = 0;
    uint32_t tint = kUncoloured;
    bool operator==(const CopyKey& o) const { return where == o.where && tint == o.tint; }
};
struct CopyKeyHash {
    size_t operator()(const CopyKey& k) const {
        return std::hash<uint64_t>()(k.where ^
                                     (static_cast<uint64_t>(k.tint) * 0x9E3779B97F4A7C15ull));
    }
};

// The key's hash spread over its top `bits` bits: an index into a table of 2^bits.
size_t Spread(const CopyKey& key, int bits) {
    return static_cast<size_t>((CopyKeyHash()(key) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

// The stretched copies made, open-addressed in room kept between frames: a copy made in play
// allocates nothing (a hash map would allocate a node for each).
class CopySlots {
  public:
    AtlasSlot* Find(const CopyKey& key) {
        if (entries_.empty()) return nullptr;
        for (size_t i = Start(key);; i = (i + 1) & (entries_.size() - 1)) {
            Entry& e = entries_[i];
            if (!e.used) return nullptr;
            if (e.key == key) return &e.slot;
        }
    }
    AtlasSlot* Insert(const CopyKey& key, const AtlasSlot& slot) {
        if ((count_ + 1) * 4 > entries_.size() * 3) Grow();
        size_t i = Start(key);
        while (entries_[i].used && !(entries_[i].key == key)) i = (i + 1) & (entries_.size() - 1);
        count_ += !entries_[i].used;
        entries_[i] = {key, slot, true};
        return &entries_[i].slot;
    }
    void Clear() {
        for (Entry& e : entries_) e.used = false;
        count_ = 0;
    }

  private:
    struct Entry {
        CopyKey key;
        AtlasSlot slot;
        bool used = false;
    };
    size_t Start(const CopyKey& key) const { return Spread(key, bits_); }
    void Grow() {
        std::vector<Entry> old;
        old.swap(entries_);
        bits_ = old.empty() ? 10 : bits_ + 1;  // a thousand copies before the first growth
        entries_.assign(size_t{1} << bits_, Entry{});
        count_ = 0;
        for (const Entry& e : old)
            if (e.used) Insert(e.key, e.slot);
    }
    std::vector<Entry> entries_;
    size_t count_ = 0;
    int bits_ = 0;
};

// The stretched sizes drawn lately, up to a thousand of them, four to a set (a newer one takes
// the place of its set's least lately drawn): a size gets a copy when it is drawn again eight
// frames or more after it was first seen. Text flying in with a panel rests two or three
// frames at each size as it slows: kept from their second frame, those sizes took 2.5 MB of
// copies' pages for one panel. One place a key (glyph, size, colour) had never settled keys
// that shared it: drawn every frame, each pushed the other out and was stretched again.
struct SeenCopy {
    CopyKey key;
    int64_t frame = -1;  // first seen
    int64_t last = -1;   // last seen
};
constexpr int kSeenCopySetBits = 8;
constexpr size_t kSeenCopyWays = 4;
constexpr size_t kSeenCopies = kSeenCopyWays << kSeenCopySetBits;
constexpr int64_t kSettledCopyFrames = 8;
constexpr size_t kOnceStretchedWords = 160 * 160;

struct Library {
    GlyphAtlas atlas;  // first, so that it outlives the fonts
    GlyphAtlas stretched{kStretchedPageSize};
    CopySlots stretchedSlots;
    std::vector<std::pair<uint32_t, int64_t>> bakedColours;  // colour, last frame drawn
    int64_t stretchedFullFrame = -1;            // the frame the copies filled their pages, or -1
    int stretchedPages = kFirstStretchedPages;  // pages allowed before dropping them
    std::vector<int64_t> stretchedPageUsed;     // the last frame each page was drawn from
    std::array<SeenCopy, kSeenCopies> seenCopies;
    std::vector<uint32_t> onceStretched;  // a size drawn once, stretched here and copied
    // Each face's file, read once: every size opens from these bytes, so FreeType reads
    // memory, not a file of its own per size with a seek and a read for each glyph. Before
    // the fonts, which read it until they close.
    std::string faceBytes[2];
    std::map<int, std::unique_ptr<Font>> fonts;
    std::string face[2] = {"fonts/Comfortaa-Regular", "fonts/Comfortaa-Bold"};
    bool failed[2] = {false, false};
    float pointsPerLinePixel[2] = {0, 0};  // point size per pixel of line height
    int rasterised = 0;
    int64_t textureSweep = -1;  // frame of the last look for idle page textures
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

const GlyphAtlas& Font::StretchedAtlas() {
    return Lib().stretched;
}

namespace {
// Drawn at one to one (no logical scale): where SDL's software renderer puts an upright quad
// is then the rectangle from its first to its third corner, each figure truncated, moved by
// the viewport, which is where the engine copies a glyph.
bool UnitScale(SDL_Renderer* r) {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(r, &sx, &sy);
    return sx == 1 && sy == 1;
}
}  // namespace

// SDL's software renderer stretches a glyph drawn at another size through two temporary
// surfaces, every draw, and colours one through its slowest blitter. The stretch depends only
// on the glyph and the drawn size, so it is done once, with SDL's own stretch, into a page of
// copies that then draw unscaled: the same pixels with no allocation. Opaque coloured text
// gets copies with the colour in them (within a level or two of SDL's own modulated blend).
// Clipped or turned quads keep SDL's own path.
namespace {
// True when glyphs of this opaque colour get coloured copies: it is one of the few colours
// drawn lately, or there is room for it among them.
bool BakesColour(Library& lib, uint32_t tint) {
    const int64_t now = Time::frameCount;
    for (auto& c : lib.bakedColours)
        if (c.first == tint) {
            c.second = now;
            return true;
        }
    auto idle = [now](const std::pair<uint32_t, int64_t>& c) {
        return now - c.second > kColourIdleFrames;
    };
    lib.bakedColours.erase(std::remove_if(lib.bakedColours.begin(), lib.bakedColours.end(), idle),
                           lib.bakedColours.end());
    if (lib.bakedColours.size() >= kBakedColours) return false;
    lib.bakedColours.emplace_back(tint, now);
    return true;
}

// True while a stretched size has not settled: first seen fewer than kSettledCopyFrames ago.
bool Unsettled(Library& lib, const CopyKey& key) {
    const int64_t now = Time::frameCount;
    SeenCopy* set = &lib.seenCopies[Spread(key, kSeenCopySetBits) * kSeenCopyWays];
    // Frames past now were counted before the count restarted (a new engine): long gone.
    auto last = [now](const SeenCopy& s) { return s.last > now ? -1 : s.last; };
    SeenCopy* room = set;
    for (size_t i = 0; i < kSeenCopyWays; ++i) {
        SeenCopy& seen = set[i];
        if (seen.frame >= 0 && seen.frame <= now && seen.key == key) {
            seen.last = now;
            return now - seen.frame < kSettledCopyFrames;
        }
        if (last(seen) < last(*room)) room = &seen;
    }
    *room = {key, now, now};
    return true;
}

void DropCopies(Library& lib) {
    lib.stretched.Clear();
    lib.stretchedSlots.Clear();
    lib.stretchedPageUsed.clear();
    lib.stretchedFullFrame = -1;
}

bool CopiesIdle(const Library& lib) {
    if (lib.stretched.pageCount() == 0) return false;
    for (int64_t frame : lib.stretchedPageUsed)  // a frame past now: the count restarted
        if (frame <= Time::frameCount && Time::frameCount - frame <= kIdleCopyFrames) return false;
    return true;
}

// Pages of stretched copies drawn from in this frame or the one before.
int StretchedPagesInUse(const Library& lib) {
    int n = 0;
    for (int64_t frame : lib.stretchedPageUsed) n += frame >= Time::frameCount - 1;
    return n;
}
}  // namespace

void Font::DrawGlyph(SpriteBatch& batch, int page, Vec2 uv0, Vec2 uv1, Vec2 tl, Vec2 tr, Vec2 br,
                     Vec2 bl, Color color) {
    Library& lib = Lib();
    SDL_Renderer* r = RenderDevice::renderer();
    if (!r || page < 0 || page >= lib.atlas.pageCount()) return;
    // Where the engine copies glyphs itself, the pages' textures serve only text SDL still
    // draws (turned, or at a logical scale): made when such text comes, dropped once gone.
    if (RenderDevice::drawsOnProcessor() && lib.textureSweep != Time::frameCount) {
        lib.textureSweep = Time::frameCount;
        lib.atlas.DropIdleTextures(kIdleTextureFrames);
        lib.stretched.DropIdleTextures(kIdleTextureFrames);
        // The first glyph of a frame: no quad of this frame draws from the pages yet.
        if (CopiesIdle(lib)) DropCopies(lib);
    }
    auto sdlQuad = [&](Color drawn) {
        if (RenderDevice::drawsOnProcessor()) {
            // Turned text: SDL draws it from a texture of the glyph's cell and its border
            // (what its sampling reaches), not of the whole page.
            const float size = static_cast<float>(lib.atlas.pageSize());
            const int x0 = std::max(0, static_cast<int>(std::floor(uv0.x * size)) - 1);
            const int y0 = std::max(0, static_cast<int>(std::floor(uv0.y * size)) - 1);
            const int x1 =
                std::min(lib.atlas.pageSize(), static_cast<int>(std::ceil(uv1.x * size)) + 1);
            const int y1 =
                std::min(lib.atlas.pageSize(), static_cast<int>(std::ceil(uv1.y * size)) + 1);
            if (x1 > x0 && y1 > y0) {
                const float w = static_cast<float>(x1 - x0), h = static_cast<float>(y1 - y0);
                if (SDL_Texture* cell = lib.atlas.PartTexture(page, {x0, y0, x1 - x0, y1 - y0})) {
                    batch.Quad(cell, tl, tr, br, bl,
                               {(uv0.x * size - x0) / w, (uv0.y * size - y0) / h},
                               {(uv1.x * size - x0) / w, (uv1.y * size - y0) / h}, drawn);
                    return;
                }
            }
        }
        if (SDL_Texture* tex = lib.atlas.PageTexture(page))
            batch.Quad(tex, tl, tr, br, bl, uv0, uv1, drawn);
    };
    const bool upright = tl.y == tr.y && bl.y == br.y && tl.x == bl.x && tr.x == br.x;
    if (upright && RenderDevice::drawsOnProcessor() && br.x > tl.x && br.y > tl.y) {
        const float size = static_cast<float>(lib.atlas.pageSize());
        SDL_Rect s;
        s.x = static_cast<int>(uv0.x * size);
        s.y = static_cast<int>(uv0.y * size);
        s.w = static_cast<int>(uv1.x * size - s.x);
        s.h = static_cast<int>(uv1.y * size - s.y);
        SDL_Rect d{static_cast<int>(tl.x), static_cast<int>(tl.y), static_cast<int>(br.x - tl.x),
                   static_cast<int>(br.y - tl.y)};
        const SDL_Color c = ColorBytes(color);
        const uint32_t tint = static_cast<uint32_t>(c.a) << 24 | static_cast<uint32_t>(c.r) << 16 |
                              static_cast<uint32_t>(c.g) << 8 | c.b;
        const bool coloured = tint != kUncoloured && c.a == 255;
        const bool scaled = s.w != d.w || s.h != d.h;
        // Glyphs are copied, clipped as SDL clips a copy, wherever they are (a panel's title
        // sliding in over the frame's edge): a stretched one from its stretched copy, which
        // gives the bytes of SDL's clipped stretch there too, without the page textures SDL
        // would stretch it from (5 MB at full HD).
        if (s.w > 0 && s.h > 0 && d.w > 0 && d.h > 0 && d.w < 4096 && d.h < 4096 && UnitScale(r)) {
            const bool bake = coloured && BakesColour(lib, tint);
            if (!scaled && !bake) {
                // Coloured at draw time (fading, a colour not baked) by the engine too.
                if (!batch.CopyPixels(lib.atlas.PageView(page), s, d.x, d.y, color)) sdlQuad(color);
                return;
            }
            CopyKey key;
            key.where = static_cast<uint64_t>(page) << 48 | static_cast<uint64_t>(s.x) << 36 |
                        static_cast<uint64_t>(s.y) << 24 | static_cast<uint64_t>(d.w) << 12 |
                        static_cast<uint64_t>(d.h);
            if (bake) key.tint = tint;
            // Full copies are dropped only in a later frame: this frame's quads may still use
            // their pages.
            if (lib.stretchedFullFrame >= 0 && lib.stretchedFullFrame != Time::frameCount)
                DropCopies(lib);
            AtlasSlot* it = lib.stretchedSlots.Find(key);
            // Text popping in passes through a new size each frame: a size not seen settled
            // (see SeenCopy) is stretched into a scratch copy (the same bytes) and copied from
            // there.
            if (!it && Unsettled(lib, key)) {
                const size_t words = static_cast<size_t>(d.w) * d.h;
                // Room for a large glyph at once: growing it size by size would allocate in
                // play.
                if (lib.onceStretched.size() < words)
                    lib.onceStretched.resize(std::max(words, kOnceStretchedWords));
                const PixelImage once{lib.onceStretched.data(), d.w, d.w, d.h};
                // Its view names no lasting pixels (id 0): the batch copies it at once.
                if (lib.atlas.StretchInto(page, s, key.tint, once) &&
                    batch.CopyPixels({once.pixels, d.w, d.w, d.h}, {0, 0, d.w, d.h}, d.x, d.y,
                                     bake ? Color::White() : color))
                    return;
            }
            if (!it && lib.stretched.pageCount() >= lib.stretchedPages) {
                if (StretchedPagesInUse(lib) >= lib.stretchedPages - 1 &&
                    lib.stretchedPages < kMostStretchedPages)
                    lib.stretchedPages += 2;  // steady need, not a zoom: keep them, add room
                else if (lib.stretchedFullFrame < 0)
                    lib.stretchedFullFrame = Time::frameCount;
            }
            if (!it && lib.stretched.pageCount() < lib.stretchedPages) {
                AtlasSlot slot;
                slot.page = -1;  // kept as "cannot": the next draw does not try again
                lib.stretched.AddStretched(lib.atlas, page, s, d.w, d.h, key.tint, slot);
                it = lib.stretchedSlots.Insert(key, slot);
            }
            if (it && it->page >= 0) {
                const size_t used = static_cast<size_t>(it->page);
                if (lib.stretchedPageUsed.size() <= used)
                    lib.stretchedPageUsed.resize(used + 1, -1);
                lib.stretchedPageUsed[used] = Time::frameCount;
                const float copies = static_cast<float>(lib.stretched.pageSize());
                const SDL_Rect from{static_cast<int>(it->uv0.x * copies),
                                    static_cast<int>(it->uv0.y * copies), d.w, d.h};
                if (batch.CopyPixels(lib.stretched.PageView(it->page), from, d.x, d.y,
                                     bake ? Color::White() : color))
                    return;
                if (SDL_Texture* copy = lib.stretched.PageTexture(it->page)) {
                    batch.Quad(copy, tl, tr, br, bl, it->uv0, it->uv1,
                               bake ? Color::White() : color);
                    return;
                }
            }
        }
    }
    sdlQuad(color);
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
    lib.faceBytes[bold].clear();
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
    std::string& bytes = lib.faceBytes[bold];
    std::string why;
    if (bytes.empty()) {
        auto file = Resources::Resolve(lib.face[bold], {".ttf", ".otf"});
        if (file && !ReadWholeFile(*file, bytes)) {
            bytes.clear();
            why = "cannot read " + *file;
        } else if (file && bytes.empty()) {
            why = *file + " is empty";
        }
    }
    TTF_Font* face = nullptr;
    if (!bytes.empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        face = rw ? TTF_OpenFontRW(rw, 1, bucket) : nullptr;
        if (!face) why = TTF_GetError();
    }
    if (!face) {
        Log::Error("Cannot open the font \"" + lib.face[bold] + "\"" +
                   (why.empty() ? std::string() : ": " + why));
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
