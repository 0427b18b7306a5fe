#include "engine/render/ExactRasters.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "engine/core/BandWorkers.h"
#include "engine/core/Time.h"
#include "engine/render/PixelPool.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {
constexpr int64_t kStaleFrames = 180;  // three seconds at 60 Hz unused: dropped
// Looks cheap to make again that come in many variants (a streak at each angle, a flash at
// each colour) go after half a second: the balls of a volley follow each other 0.04 s apart.
constexpr int64_t kBriefFrames = 30;
// Small pictures (a button, an icon, a block) cost little to keep and come back often (the
// controls hidden during a volley, an effect's sizes, the next round's laser), so their
// untinted pixels and other small looks stay half a minute; a coloured copy of those pixels
// is brief.
constexpr int64_t kSmallStaleFrames = 1800;
constexpr size_t kSmallBytes = size_t{256} << 10;
// Filling a run costs about what copying its pixels does once it is a few pixels long.
constexpr size_t kShortestMeanRun = 8;
constexpr size_t kMostLooks = 1024;    // per picture: a volley of streaks uses one per angle step
constexpr int64_t kChurnFrames = 60;   // 16 new colours within a second: colour changes steadily
constexpr size_t kMostBytes = size_t{12} << 20;  // per picture: a full-screen look fits

size_t Words(const PixelImage& image) {
    return static_cast<size_t>(image.width) * image.height;
}

// A picture's parts are found in tiles this many pixels a side.
constexpr int kTile = 32;

// Marks the columns of tiles in rows y0 to y1 that hold a pixel that is not clear.
void HeldTiles(const PixelImage& image, int y0, int y1, std::vector<char>& held) {
    const int columns = (image.width + kTile - 1) / kTile;
    held.assign(static_cast<size_t>(columns), 0);
    for (int y = y0; y < y1; ++y) {
        const uint32_t* row = image.Row(y);
        for (int c = 0; c < columns; ++c) {
            if (held[c]) continue;
            const int x1 = std::min(image.width, (c + 1) * kTile);
            for (int x = c * kTile; x < x1; ++x)
                if (row[x] >> 24) {
                    held[c] = 1;
                    break;
                }
        }
    }
}

// Keeping a picture as its parts is worth it when it is large and a good part of it is clear
// (`covered`: the pixels of its tiles that hold something).
bool WorthParts(long long covered, int width, int height) {
    return width >= 4 * kTile && height >= 4 * kTile &&
           covered * 10 <= static_cast<long long>(width) * height * 8;
}

// Calls `run(colour, end)` for each run of one colour along the row, `end` the column after it.
template <typename Run>
void ForEachRun(const uint32_t* row, int width, Run run) {
    for (int x = 1; x <= width; ++x)
        if (x == width || row[x] != row[x - 1]) run(row[x - 1], static_cast<uint32_t>(x));
}

}  // namespace

size_t RasterKeyHash::operator()(const RasterKey& k) const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(static_cast<uint32_t>(k.width));
    mix(static_cast<uint32_t>(k.height));
    mix(k.tint);
    mix(k.variant);
    for (int v : k.layout) mix(static_cast<uint32_t>(v));
    // The index takes the low bits, which FNV leaves depending on the inputs' low bits only.
    h ^= h >> 32;
    h *= 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    return static_cast<size_t>(h);
}

namespace {
// Every picture's looks; never destroyed, as pictures held by statics outlive it otherwise.
std::vector<ExactRasters*>& AllLooks() {
    static auto* all = new std::vector<ExactRasters*>;
    return *all;
}
}  // namespace

ExactRasters::ExactRasters() {
    AllLooks().push_back(this);
}

ExactRasters::~ExactRasters() {
    Clear();
    auto& all = AllLooks();
    all.erase(std::find(all.begin(), all.end(), this));
}

void ExactRasters::SweepAll() {
    for (ExactRasters* looks : AllLooks())
        if (looks->live_ > 0 && Time::frameCount - looks->lastSweep_ > kBriefFrames / 3)
            looks->DropStale();
}

void ExactRasters::ForgetIdle(int64_t frames) {
    const int64_t now = Time::frameCount;
    for (ExactRasters* looks : AllLooks())
        for (size_t i = 0; i < looks->looks_.size(); ++i)
            if (looks->looks_[i].used && now - looks->looks_[i].lastUse > frames) looks->Forget(i);
}

void ExactRasters::Release(Look& look) {
    // A texture of a renderer that is gone went with it.
    if (look.texture && RenderDevice::Owns(look.renderer)) SDL_DestroyTexture(look.texture);
    PixelPool& pool = PixelPool::Shared();
    pool.Give(look.own.pixels, Words(look.own));
    pool.Give(reinterpret_cast<uint32_t*>(look.spans), look.spanWords);
    bytes_ -= look.bytes;
    if (look.isBase) baseBytes_ -= look.bytes;
    look = Look{};
}

void ExactRasters::Clear() {
    for (Look& l : looks_) Release(l);
    looks_.clear();
    free_.clear();
    live_ = 0;
    baseBytes_ = 0;
    std::fill(index_.begin(), index_.end(), 0);
}

long ExactRasters::FindSlot(const RasterKey& key, bool isBase) const {
    if (index_.empty()) return -1;
    const size_t mask = index_.size() - 1;
    const size_t home = RasterKeyHash{}(key);
    for (size_t i = home & mask;; i = (i + 1) & mask) {
        const long entry = index_[i];
        if (entry == 0) return -1;
        const Look& l = looks_[static_cast<size_t>(entry - 1)];
        if (l.isBase == isBase && l.key == key) return entry - 1;
    }
}

void ExactRasters::Index(size_t slot) {
    const size_t mask = index_.size() - 1;
    size_t i = looks_[slot].hash & mask;
    while (index_[i] != 0) i = (i + 1) & mask;
    index_[i] = static_cast<long>(slot) + 1;
}

void ExactRasters::Unindex(size_t slot) {
    const size_t mask = index_.size() - 1;
    size_t i = looks_[slot].hash & mask;
    while (index_[i] != static_cast<long>(slot) + 1) {
        if (index_[i] == 0) return;
        i = (i + 1) & mask;
    }
    // Entries after it that were pushed past their home move back, so no search stops short.
    for (size_t j = (i + 1) & mask; index_[j] != 0; j = (j + 1) & mask) {
        const size_t home = looks_[static_cast<size_t>(index_[j] - 1)].hash & mask;
        const bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (between) continue;
        index_[i] = index_[j];
        i = j;
    }
    index_[i] = 0;
}

void ExactRasters::Reindex() {
    size_t size = 16;
    while (size < looks_.capacity() * 2) size *= 2;
    index_.assign(size, 0);
    for (size_t i = 0; i < looks_.size(); ++i)
        if (looks_[i].used) Index(i);
}

void ExactRasters::Forget(size_t slot) {
    Look& l = looks_[slot];
    if (!l.used) return;
    const bool isBase = l.isBase;
    Unindex(slot);
    Release(l);
    free_.push_back(slot);
    --live_;
    // Looks showing a base's pixels go with it.
    if (isBase)
        for (size_t i = 0; i < looks_.size(); ++i)
            if (looks_[i].used && looks_[i].base == static_cast<long>(slot)) Forget(i);
}

size_t ExactRasters::NewSlot() {
    ++live_;
    if (!free_.empty()) {
        const size_t slot = free_.back();
        free_.pop_back();
        return slot;
    }
    if (looks_.size() == looks_.capacity()) {
        // A few slots for most pictures; one that needs more (a streak) gets room for as
        // many as it may keep, so a volley never grows them. The free list takes them all.
        const size_t room = looks_.empty() ? 16 : std::max(kMostLooks + 1, looks_.size() * 2);
        looks_.reserve(room);
        free_.reserve(room);
        Reindex();
    }
    looks_.emplace_back();
    return looks_.size() - 1;
}

void ExactRasters::ForgetOtherWindowSizes() {
    const int now = RenderDevice::sizeVersion();
    if (now == windowSize_) return;
    Clear();
    windowSize_ = now;
}

ExactRasters::Hit ExactRasters::Find(const RasterKey& key) {
    ForgetOtherWindowSizes();
    if (Time::frameCount - lastSweep_ > kBriefFrames / 3) DropStale();
    const long slot = FindSlot(key, false);
    if (slot < 0) return {};
    Look& l = looks_[static_cast<size_t>(slot)];
    if (l.texture && !RenderDevice::Owns(l.renderer)) {
        Forget(static_cast<size_t>(slot));  // its renderer is gone, and the texture with it
        return {};
    }
    l.lastUse = Time::frameCount;
    // Its base is as recent: dropped first (the oldest), it would take this look with it.
    if (l.base >= 0) looks_[static_cast<size_t>(l.base)].lastUse = l.lastUse;
    return {l.texture, l.pixels, l.spans, l.spanCount};
}

ExactRasters::Hit ExactRasters::FindNear(const RasterKey& key, float most, bool& white) {
    ForgetOtherWindowSizes();
    const int mostW = static_cast<int>(key.width * most),
              mostH = static_cast<int>(key.height * most);
    Look* best = nullptr;
    int bestOff = 0;
    for (Look& l : looks_) {
        if (!l.used || l.isBase || !l.pixels.pixels || l.key.variant != key.variant) continue;
        if (l.key.tint != key.tint && l.key.tint != 0xFFFFFFFF) continue;
        if (!std::equal(std::begin(l.key.layout), std::end(l.key.layout), key.layout)) continue;
        const int dw = std::abs(l.key.width - key.width), dh = std::abs(l.key.height - key.height);
        if (dw > mostW || dh > mostH) continue;
        // The key's own colour first, then a look kept for long (a brief one, made at a
        // passing size, would stay while it serves), then the nearest size.
        const int off = dw + dh + (l.key.tint == key.tint ? 0 : 1 << 21) + (l.brief ? 1 << 20 : 0);
        if (!best || off < bestOff) {
            best = &l;
            bestOff = off;
        }
    }
    if (!best) return {};
    best->lastUse = Time::frameCount;
    white = best->key.tint != key.tint;
    return {best->texture, best->pixels, best->spans, best->spanCount};
}

ExactRasters::Hit ExactRasters::FindWhole(uint32_t lookVariant, uint32_t baseVariant, int least,
                                          int most) {
    ForgetOtherWindowSizes();
    Look* best = nullptr;
    for (Look& l : looks_) {
        if (!l.used || l.key.variant != (l.isBase ? baseVariant : lookVariant)) continue;
        if (l.key.width < least || l.key.width > most || (!l.isBase && !l.pixels)) continue;
        if (!best || l.key.width < best->key.width) best = &l;
    }
    if (!best) return {};
    best->lastUse = Time::frameCount;
    if (!best->isBase) return {best->texture, best->pixels, best->spans, best->spanCount};
    const PixelImage& p = best->own;
    return {nullptr, {p.pixels, p.pitch, p.width, p.height, false, 0}, nullptr, 0};
}

template <typename Drop>
void ExactRasters::ForgetUnusedLooks(Drop drop) {
    for (size_t i = 0; i < looks_.size(); ++i) {
        const Look& l = looks_[i];
        if (l.used && !l.isBase && l.lastUse != Time::frameCount && drop(l)) Forget(i);
    }
}

void ExactRasters::ForgetUnused(uint32_t variant) {
    ForgetUnusedLooks([variant](const Look& l) { return l.key.variant == variant; });
}

void ExactRasters::ForgetBriefUnused() {
    ForgetUnusedLooks([](const Look& l) { return l.brief; });
}

void ExactRasters::ForgetOtherTints(const RasterKey& key) {
    ForgetUnusedLooks([key](const Look& l) {
        RasterKey shape = key;
        shape.tint = l.key.tint;
        return l.key.tint != key.tint && l.key == shape;
    });
}

PixelImage ExactRasters::FindBase(const RasterKey& key) {
    ForgetOtherWindowSizes();
    const long slot = FindSlot(key, true);
    if (slot < 0) return {};
    Look& l = looks_[static_cast<size_t>(slot)];
    l.lastUse = Time::frameCount;
    return l.own;
}

void ExactRasters::DropStale() {
    const int64_t now = Time::frameCount;
    lastSweep_ = now;
    auto stale = [now](const Look& l) {
        if (l.brief) return now - l.lastUse > kBriefFrames;
        const bool small = l.bytes <= kSmallBytes || l.keepLong;
        return now - l.lastUse > (small ? kSmallStaleFrames : kStaleFrames);
    };
    for (size_t i = 0; i < looks_.size(); ++i)
        if (looks_[i].used && stale(looks_[i])) Forget(i);
    while (live_ >= kMostLooks || (bytes_ > kMostBytes && live_ > 1)) {
        size_t oldest = looks_.size();
        for (size_t i = 0; i < looks_.size(); ++i)
            if (looks_[i].used &&
                (oldest == looks_.size() || looks_[i].lastUse < looks_[oldest].lastUse))
                oldest = i;
        // Looks of this frame stay, over the bounds for a frame: the batch may hold a copy of
        // one back (the frame's opening run) and its memory must not serve another look yet.
        if (looks_[oldest].lastUse == now) break;
        Forget(oldest);
    }
}

PixelImage ExactRasters::Room(int width, int height) {
    PixelImage room;
    if (width <= 0 || height <= 0) return room;
    room.pixels = PixelPool::Shared().Take(static_cast<size_t>(width) * height);
    if (!room.pixels) return {};
    room.pitch = width;
    room.width = width;
    room.height = height;
    return room;
}

void ExactRasters::Discard(PixelImage& room) {
    if (room) PixelPool::Shared().Give(room.pixels, Words(room));
    room = {};
}

PixelImage ExactRasters::ShrinkInPlace(PixelImage& room, int width, int height) {
    if (!room || width <= 0 || height <= 0 || width > room.width || height > room.height ||
        room.pitch != room.width ||
        !PixelPool::SameBlock(Words(room), static_cast<size_t>(width) * height))
        return {};
    // Scaling down, every pixel written lies at or before the first one read for it, and
    // before any read for a later one (rows and columns both step by a pixel or more), so
    // the stretch can overwrite its own source as it goes.
    const PixelImage out{room.pixels, width, width, height};
    raster::Stretch(room, 0, 0, room.width, room.height, out, 0, 0, width, height);
    room = {};
    return out;
}

ExactRasters::Hit ExactRasters::Add(const RasterKey& key, PixelImage& room, bool brief, Keep keep) {
    SDL_Renderer* r = RenderDevice::renderer();
    if (!r || !room) {
        Discard(room);
        return {};
    }
    const bool opaque = raster::Opaque(room);
    Look look;
    look.bytes = Words(room) * 4;
    // Where the engine writes the frame it copies the looks itself (SDL blends one pixel at
    // a time, and copies with stores that bypass the caches, so all drawn over a copied
    // backdrop waited on memory): they stay its own pixels.
    if (RenderDevice::targetSurface()) {
        look.own = room;
        look.pixels = {room.pixels, room.pitch, room.width, room.height, opaque, NewPixelsId()};
    } else {
        // An opaque look on a window whose pixels have no alpha byte takes the window's
        // format (the same words, the top byte unused), so SDL copies it as rows instead of
        // converting each pixel.
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        if (opaque && RenderDevice::targetFormat() == SDL_PIXELFORMAT_RGB888)
            format = SDL_PIXELFORMAT_RGB888;
        SDL_Texture* tex =
            SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, room.width, room.height);
        if (!tex) {
            Discard(room);
            return {};
        }
        SDL_UpdateTexture(tex, nullptr, room.pixels, room.pitch * 4);
        SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        look.texture = tex;
        look.renderer = RenderDevice::rendererVersion();
    }
    const bool ownsRoom = static_cast<bool>(look.own);
    const Hit hit = Insert(look, key, room, brief, keep);
    if (!ownsRoom) Discard(room);
    room = {};
    return hit;
}

ExactRasters::Hit ExactRasters::Insert(Look& look, const RasterKey& key, const PixelImage& room,
                                       bool brief, Keep keep) {
    // The parts worth copying of a large, mostly clear look, whichever way it is drawn, or of
    // a turned one the engine copies (its parts' own pixels are all it keeps).
    static PixelSpans spans;  // kept: finding them allocates nothing once warm
    if (raster::Spans(room, spans) ||
        (keep == Keep::Rows && look.own && raster::RowSpans(room, spans))) {
        if (look.own) {
            KeepSpansOnly(look, room, spans);
        } else {
            look.spanWords = (spans.size() * sizeof(PixelSpan) + 3) / 4;
            look.spans = reinterpret_cast<PixelSpan*>(PixelPool::Shared().Take(look.spanWords));
            if (look.spans) {
                std::copy(spans.begin(), spans.end(), look.spans);
                look.spanCount = static_cast<int>(spans.size());
            } else {
                look.spanWords = 0;
            }
        }
    } else if (keep == Keep::Runs && look.own && look.bytes > kSmallBytes) {
        KeepRunsOnly(look);
    }
    return Store(look, key, brief);
}

ExactRasters::Hit ExactRasters::Store(Look& look, const RasterKey& key, bool brief) {
    ForgetOtherWindowSizes();
    DropStale();
    look.key = key;
    look.hash = RasterKeyHash{}(key);
    look.used = true;
    look.brief = brief;
    look.lastUse = look.made = Time::frameCount;
    bytes_ += look.bytes;
    const size_t slot = NewSlot();
    looks_[slot] = look;
    Index(slot);
    const Look& l = looks_[slot];
    return {l.texture, l.pixels, l.spans, l.spanCount};
}

ExactRasters::Hit ExactRasters::AddShared(const RasterKey& key, const RasterKey& baseKey,
                                          bool brief) {
    if (!RenderDevice::renderer() || !RenderDevice::targetSurface()) return {};
    const long slot = FindSlot(baseKey, true);
    if (slot < 0) return {};
    Look& kept = looks_[static_cast<size_t>(slot)];
    kept.lastUse = Time::frameCount;  // not dropped while the look is stored
    const PixelImage base = kept.own;
    Look look;
    look.base = slot;
    look.pixels = {base.pixels, base.pitch,           base.width,
                   base.height, raster::Opaque(base), NewPixelsId()};
    // Its parts found in the base's pixels, which stay the base's.
    return Insert(look, key, base, brief, Keep::Runs);
}

void ExactRasters::KeepSpansOnly(Look& look, const PixelImage& room, const PixelSpans& spans) {
    // The parts' records and their pixels in one block: a volley's streaks come and go by the
    // hundred, and each block given back keeps a page of its own until it serves again.
    const size_t recordWords = (spans.size() * sizeof(PixelSpan) + 3) / 4;
    size_t words = recordWords;
    for (const PixelSpan& s : spans) words += static_cast<size_t>(s.w) * s.h;
    uint32_t* block = PixelPool::Shared().Take(words);
    if (!block) return;  // the whole look serves
    auto* records = reinterpret_cast<PixelSpan*>(block);
    std::copy(spans.begin(), spans.end(), records);
    uint32_t* at = block + recordWords;
    for (size_t i = 0; i < spans.size(); ++i) {
        PixelSpan& s = records[i];
        s.pixels = at;
        s.id = NewPixelsId();
        for (int y = 0; y < s.h; ++y, at += s.w) std::copy_n(room.Row(s.y + y) + s.x, s.w, at);
    }
    Discard(look.own);  // the block is all it keeps, given back as its parts
    look.spans = records;
    look.spanCount = static_cast<int>(spans.size());
    look.spanWords = words;
    look.pixels.pixels = block + recordWords;
    look.pixels.pitch = 0;
    look.bytes = words * 4;
}

ExactRasters::Hit ExactRasters::AddAsRuns(
    const RasterKey& key, int width, int height,
    const std::function<void(const PixelImage& band, int firstRow)>& draw) {
    if (!RenderDevice::renderer() || !RenderDevice::targetSurface()) return {};
    const size_t pixels = Words({nullptr, 0, width, height});
    if (pixels * 4 <= kSmallBytes) return {};
    constexpr int kBand = 2 * kTile;  // whole tile rows, as the search for parts takes them
    PixelImage band = Room(width, kBand);
    if (!band) return {};
    // Kept between looks: row starts, then each run's colour and the column after it.
    static std::vector<uint32_t> starts, body;
    static std::vector<char> held;
    starts.assign(static_cast<size_t>(height) + 1, 0);
    body.clear();
    const size_t most = pixels * 2 / kShortestMeanRun;  // more words: kept as pixels
    long long covered = 0;  // pixels of the tiles that hold something, as raster::Spans counts
    bool opaque = true, many = false;
    for (int y0 = 0; y0 < height && !many; y0 += kBand) {
        const PixelImage rows{band.pixels, band.pitch, width, std::min(kBand, height - y0)};
        for (int y = 0; y < rows.height; ++y) std::fill(rows.Row(y), rows.Row(y) + width, 0u);
        draw(rows, y0);
        for (int t0 = 0; t0 < rows.height; t0 += kTile) {
            const int t1 = std::min(rows.height, t0 + kTile);
            HeldTiles(rows, t0, t1, held);
            for (size_t c = 0; c < held.size(); ++c)
                if (held[c])
                    covered +=
                        static_cast<long long>(std::min(width, static_cast<int>(c + 1) * kTile) -
                                               static_cast<int>(c) * kTile) *
                        (t1 - t0);
        }
        for (int y = 0; y < rows.height; ++y) {
            starts[static_cast<size_t>(y0 + y)] = static_cast<uint32_t>(body.size());
            ForEachRun(rows.Row(y), width, [&](uint32_t colour, uint32_t end) {
                opaque = opaque && (colour >> 24) == 0xFF;
                body.push_back(colour);
                body.push_back(end);
            });
        }
        many = starts.size() + body.size() > most;
    }
    Discard(band);
    uint32_t* runs = nullptr;
    const size_t words = starts.size() + body.size();
    // Kept as pixels (too many runs) or as its parts (a good part of it clear) instead.
    if (!many && !WorthParts(covered, width, height)) runs = PixelPool::Shared().Take(words);
    if (runs) {
        const uint32_t header = static_cast<uint32_t>(height) + 1;
        for (int y = 0; y < height; ++y) runs[y] = header + starts[static_cast<size_t>(y)];
        runs[height] = static_cast<uint32_t>(words);
        std::copy(body.begin(), body.end(), runs + header);
    }
    // Room kept for the next card, not for a look of many runs given up on.
    if (body.capacity() > (size_t{1} << 16)) std::vector<uint32_t>().swap(body);
    if (!runs) return {};
    Look look;
    look.own = {runs, static_cast<int>(words), static_cast<int>(words), 1};  // one row: all
    look.pixels = {nullptr, 0, width, height, opaque, NewPixelsId()};
    look.pixels.runs = runs;
    look.bytes = words * 4;
    return Store(look, key, false);
}

void ExactRasters::KeepRunsOnly(Look& look) {
    const raster::RunLayout layout = raster::LayOutRuns(look.own);
    const size_t words = layout.words;
    if (words * kShortestMeanRun > 2 * Words(look.own)) return;
    uint32_t* runs = PixelPool::Shared().Take(words);
    if (!runs) return;  // the pixels serve
    raster::WriteRuns(look.own, layout, runs);
    Discard(look.own);
    look.own = {runs, static_cast<int>(words), static_cast<int>(words), 1};  // one row: all
    look.pixels.pixels = nullptr;
    look.pixels.pitch = 0;
    look.pixels.runs = runs;
    look.bytes = words * 4;
}

void ExactRasters::AddBase(const RasterKey& key, const PixelImage& room, bool costly) {
    if (!room) return;
    ForgetOtherWindowSizes();
    DropStale();
    Look look;
    look.key = key;
    look.hash = RasterKeyHash{}(key);
    look.isBase = true;
    look.used = true;
    look.own = room;
    look.keepLong = costly;
    look.lastUse = Time::frameCount;
    look.bytes = Words(room) * 4;
    bytes_ += look.bytes;
    baseBytes_ += look.bytes;
    const size_t slot = NewSlot();
    looks_[slot] = look;
    Index(slot);
}

bool ExactRasters::ColourAtDrawTime(const RasterKey& missing, bool costly) {
    // Only a colour new to a shape already made counts: a new shape (a streak turning) needs
    // its look whatever the colour, and a steady colour asked for again is no change.
    RasterKey shape = missing;
    const bool recoloured = std::any_of(looks_.begin(), looks_.end(), [&](const Look& l) {
        if (!l.used || l.isBase) return false;
        shape.tint = l.key.tint;
        return l.key == shape;
    });
    if (recoloured && missing.tint != lastMissTint_) recoloured_.Note(Time::frameCount);
    lastMissTint_ = missing.tint;
    // A costly look (a large picture, its raster not kept) is not made again for a colour
    // that may last a frame (a laser's beam fading): a second colour is applied at draw time
    // until the first look has gone.
    if (costly && (recoloured || colourChanges_)) {
        colourChanges_ = true;
        return true;
    }
    return recoloured_.AllWithin(Time::frameCount, kChurnFrames);
}

bool ExactRasters::SizeMisses::Churning(const RasterKey& missing, bool& began) {
    const int64_t now = Time::frameCount;
    // A churn goes on while the sizes come: at a turn the look may be found a few frames.
    const bool was = churning && now - lastAsked < window + settleFrames;
    lastAsked = now;
    const bool newSize = missing.width != width || missing.height != height;
    if (now - frames.last() > kChurnFrames) {  // the first new size for a second
        direction = 0;
        turned = false;
    }
    const int change = missing.width + missing.height - width - height;
    const int towards = change > 0 ? 1 : change < 0 ? -1 : 0;
    if (towards != 0 && direction != 0 && towards != direction) turned = true;
    if (towards != 0) direction = towards;
    width = missing.width;
    height = missing.height;
    // Many sizes in one frame are many pictures of one kind (a scene being built), not one
    // changing: a frame counts once.
    if (newSize && frames.last() != now) frames.Note(now);
    churning =
        frames.AllWithin(now, window) || (was && turned && now - frames.last() < settleFrames);
    began = churning && !was;
    return churning;
}

bool ExactRasters::ScaleAtDrawTime(const RasterKey& missing, bool large) {
    SizeMisses& misses = large ? largeMisses_ : smallMisses_;
    bool began = false;
    const bool churning = misses.Churning(missing, began);
    if (began) Passing(Time::frameCount - misses.window);
    return churning;
}

bool ExactRasters::SizeChangedLately(bool large) const {
    const int64_t last = (large ? largeMisses_ : smallMisses_).frames.last();
    return last > 0 && Time::frameCount - last < 2 * kChurnFrames;
}

void ExactRasters::Passing(int64_t since) {
    for (Look& l : looks_) {
        if (!l.used || l.isBase || l.made < since) continue;
        // A size it had before in another colour is a rest (a border about to breathe, made
        // in white for its warning just before): not a passing one.
        const bool rest = std::any_of(looks_.begin(), looks_.end(), [&](const Look& o) {
            return o.used && !o.isBase && o.made < since && o.key.width == l.key.width &&
                   o.key.height == l.key.height && o.key.variant == l.key.variant;
        });
        if (!rest) l.brief = true;
    }
}

namespace raster {

PixelImage ImageOf(SDL_Surface* s) {
    if (!s) return {};
    return {static_cast<uint32_t*>(s->pixels), s->pitch / 4, s->w, s->h};
}

void Tint(const PixelImage& image, uint32_t tint) {
    if (tint == 0xFFFFFFFF) return;
    for (int y = 0; y < image.height; ++y) blend::TintRow(image.Row(y), image.width, tint);
}

void Tint(SDL_Surface* s, const SDL_Rect& area, uint32_t tint) {
    const PixelImage whole = ImageOf(s);
    Tint(PixelImage{whole.Row(area.y) + area.x, whole.pitch, area.w, area.h}, tint);
}

void Rotate(const PixelImage& src, float radians, const PixelImage& dst) {
    const float c = std::cos(radians), s = std::sin(radians);
    const float hw = src.width * 0.5f, hh = src.height * 0.5f;
    const float cx = dst.width * 0.5f, cy = dst.height * 0.5f;
    auto texel = [&src](int x, int y) -> Uint32 {
        if (x < 0 || y < 0 || x >= src.width || y >= src.height) return 0;
        return src.Row(y)[x];
    };
    for (int y = 0; y < dst.height; ++y) {
        Uint32* row = dst.Row(y);
        // Only the stretch of the row whose samples can land on the picture is sampled (a
        // turned streak covers about a third of its box); a pixel's margin against rounding.
        const float dy = y + 0.5f - cy;
        float lo = 0, hi = static_cast<float>(dst.width);
        auto within = [&](float base, float slope, float low, float high) {
            // base + slope * (x + 0.5 - cx) in [low, high)
            if (std::fabs(slope) < 1e-6f) {
                if (base < low || base >= high) hi = lo;
                return;
            }
            float x0 = (low - base) / slope + cx - 0.5f, x1 = (high - base) / slope + cx - 0.5f;
            if (x0 > x1) std::swap(x0, x1);
            lo = std::max(lo, x0);
            hi = std::min(hi, x1);
        };
        within(s * dy + hw - 0.5f, c, -1.0f, static_cast<float>(src.width));
        within(c * dy + hh - 0.5f, -s, -1.0f, static_cast<float>(src.height));
        const int first = hi <= lo ? dst.width : std::max(0, static_cast<int>(std::floor(lo)) - 1);
        const int last =
            hi <= lo ? dst.width : std::min(dst.width, static_cast<int>(std::ceil(hi)) + 1);
        std::fill(row, row + first, Uint32{0});
        std::fill(row + last, row + dst.width, Uint32{0});
        for (int x = first; x < last; ++x) {
            const float dx = x + 0.5f - cx;
            // Back into the picture, centred on texel centres.
            const float sx = c * dx + s * dy + hw - 0.5f, sy = -s * dx + c * dy + hh - 0.5f;
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            if (x0 < -1 || y0 < -1 || x0 >= src.width || y0 >= src.height) {
                row[x] = 0;
                continue;
            }
            const float fx = sx - x0, fy = sy - y0;
            const Uint32 q[4] = {texel(x0, y0), texel(x0 + 1, y0), texel(x0, y0 + 1),
                                 texel(x0 + 1, y0 + 1)};
            const float w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            float a = 0, r = 0, g = 0, b = 0;
            for (int i = 0; i < 4; ++i) {
                const float wa = w[i] * (q[i] >> 24);
                a += wa;
                r += wa * ((q[i] >> 16) & 0xFF);
                g += wa * ((q[i] >> 8) & 0xFF);
                b += wa * (q[i] & 0xFF);
            }
            if (a < 0.5f) {
                row[x] = 0;
                continue;
            }
            auto byte = [](float v) { return static_cast<Uint32>(std::min(255.0f, v + 0.5f)); };
            row[x] = (byte(a) << 24) | (byte(r / a) << 16) | (byte(g / a) << 8) | byte(b / a);
        }
    }
}

namespace {
// SDL's linear stretch (SDL_SoftStretchLinear), to the byte: source positions in 16.16 steps
// from the first destination pixel's centre, weights of 7 bits, each channel blended down the
// column first and then across; pixels past the source's first or last centre hold the edge.
constexpr uint32_t kFracOne = 1 << 7;

struct Steps {
    int start = 0, step = 0, leftPad = 0, rightPad = 0;
};

Steps StepsFor(int srcN, int dstN) {
    Steps s;
    s.step = static_cast<int>((static_cast<uint32_t>(srcN) << 16) / static_cast<uint32_t>(dstN));
    // The first centre, half a step in (rounded as pixman rounds it), back to pixel origins.
    s.start = static_cast<int>((static_cast<int64_t>(s.step) * 0x8000 + 0x8000) >> 16) - 0x8000;
    int sum = s.start;
    for (int i = 0; i < dstN; ++i, sum += s.step) {
        if (sum < 0)
            ++s.leftPad;
        else if (static_cast<int>(static_cast<uint32_t>(sum) >> 16) > srcN - 2)
            ++s.rightPad;
    }
    return s;
}

uint32_t Frac(int fixed) {
    return static_cast<uint32_t>(fixed >> 9) & (kFracOne - 1);
}

// (w1 * a + w0 * b) >> 7 for each byte, w1 = 128 - w0.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t w0) {
    const uint32_t w1 = kFracOne - w0;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= ((w1 * ((a >> shift) & 0xFF) + w0 * ((b >> shift) & 0xFF)) >> 7) << shift;
    return out;
}

// Two neighbours of two rows: SDL's SSE2 stretch (what it runs on x86) keeps the column
// blend's full precision and rounds once; its plain C one rounds after each blend.
uint32_t Bilinear(const uint32_t* r0, const uint32_t* r1, uint32_t fracH, uint32_t fracW) {
    // Four of one colour mix to it (the weights sum to one either way): a frame's clear
    // inside, a card's plain middle.
    if (r0[0] == r0[1] && r0[0] == r1[0] && r0[0] == r1[1]) return r0[0];
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
    const uint32_t h1 = kFracOne - fracH, w1 = kFracOne - fracW;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t left = h1 * ((r0[0] >> shift) & 0xFF) + fracH * ((r1[0] >> shift) & 0xFF);
        const uint32_t right = h1 * ((r0[1] >> shift) & 0xFF) + fracH * ((r1[1] >> shift) & 0xFF);
        out |= std::min<uint32_t>(255, (left * w1 + right * fracW) >> 14) << shift;
    }
    return out;
#else
    return Mix(Mix(r0[0], r1[0], fracH), Mix(r0[1], r1[1], fracH), fracW);
#endif
}

// Rows i0 to i1 of src stretched over dst's size, row i written at `out` + (i - i0) rows:
// each row is worked out from its index alone, so a band of them is the whole's very rows.
void StretchLinear(const PixelImage& src, const PixelImage& dst, int i0, int i1, uint32_t* rows,
                   int pitch) {
    const Steps sh = StepsFor(src.height, dst.height), sw = StepsFor(src.width, dst.width);
    const int middle = dst.width - sw.leftPad - sw.rightPad;
    int sumH = sh.start + i0 * sh.step;
    for (int i = i0; i < i1; ++i, sumH += sh.step) {
        const bool padded = i < sh.leftPad || i > dst.height - 1 - sh.rightPad;
        int row = static_cast<int>(static_cast<uint32_t>(sumH) >> 16);
        uint32_t fracH = Frac(sumH);
        if (padded) {
            row = i < sh.leftPad ? 0 : src.height - 1;
            fracH = 0;
        }
        const uint32_t* r0 = src.Row(row);
        const uint32_t* r1 = padded ? r0 : r0 + src.pitch;
        uint32_t* out = rows + static_cast<long>(i - i0) * pitch;
        // Held edges: SDL blends the edge column with its neighbour at a weight of zero.
        const uint32_t first = Mix(r0[0], r1[0], fracH);
        const uint32_t last = Mix(r0[src.width - 1], r1[src.width - 1], fracH);
        for (int x = 0; x < sw.leftPad; ++x) *out++ = first;
        int sumW = sw.start + sw.leftPad * sw.step;
        for (int x = 0; x < middle; ++x, sumW += sw.step) {
            const int col = static_cast<int>(static_cast<uint32_t>(sumW) >> 16);
            *out++ = Bilinear(r0 + col, r1 + col, fracH, Frac(sumW));
        }
        for (int x = 0; x < sw.rightPad; ++x) *out++ = last;
    }
}
}  // namespace

void Stretch(const PixelImage& src, int sx, int sy, int sw, int sh, const PixelImage& dst, int dx,
             int dy, int dw, int dh) {
    StretchRows(src, sx, sy, sw, sh, dst, 0, dx, dy, dw, dh);
}

void StretchRows(const PixelImage& src, int sx, int sy, int sw, int sh, const PixelImage& band,
                 int firstRow, int dx, int dy, int dw, int dh) {
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    // The destination rows that fall in the band, counted from the rectangle's top.
    const int i0 = std::max(0, firstRow - dy), i1 = std::min(dh, firstRow + band.height - dy);
    if (i0 >= i1) return;
    const PixelImage from{src.Row(sy) + sx, src.pitch, sw, sh};
    uint32_t* out = band.Row(dy + i0 - firstRow) + dx;
    // One colour all over (a card's middle): every mix of it is that colour, as the stretch's
    // weights sum to one, so its rows are filled.
    bool plain = true;
    for (int y = 0; y < sh && plain; ++y)
        plain = std::all_of(from.Row(y), from.Row(y) + sw,
                            [c = from.Row(0)[0]](uint32_t p) { return p == c; });
    if (plain) {
        for (int i = i0; i < i1; ++i) {
            uint32_t* row = out + static_cast<long>(i - i0) * band.pitch;
            std::fill(row, row + dw, from.Row(0)[0]);
        }
        return;
    }
    if (sw == dw && sh == dh) {
        for (int i = i0; i < i1; ++i)
            std::copy(from.Row(i), from.Row(i) + dw, out + static_cast<long>(i - i0) * band.pitch);
        return;
    }
    StretchLinear(from, {nullptr, 0, dw, dh}, i0, i1, out, band.pitch);
}

void Mirror(const PixelImage& image, bool horizontal, bool vertical) {
    const int w = image.width, h = image.height;
    if (horizontal)
        for (int y = 0; y < h; ++y) std::reverse(image.Row(y), image.Row(y) + w);
    if (vertical)
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(image.Row(y), image.Row(y) + w, image.Row(h - 1 - y));
}

namespace {
// A large picture is looked through in bands of rows on the helpers: a full-screen look's
// 8 MB, read once for its opacity, once to count its runs and once to write them, took 6 ms
// on one thread in the level's first frame.
constexpr long long kBandedPixels = 512 * 1024;
constexpr int kMostRowBands = RunLayout::kMostBands;

int RowBands(const PixelImage& image) {
    if (static_cast<long long>(image.width) * image.height < kBandedPixels) return 1;
    const int cores = UsableCores();
    return std::clamp(image.height / 64, 1, std::min(cores, kMostRowBands));
}

// Rows [y0, y1) of band b of n.
void BandRows(int height, int b, int n, int& y0, int& y1) {
    y0 = static_cast<int>(static_cast<long long>(height) * b / n);
    y1 = static_cast<int>(static_cast<long long>(height) * (b + 1) / n);
}

bool RowsOpaque(const PixelImage& image, int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
        const Uint32* row = image.Row(y);
        for (int x = 0; x < image.width; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

// The runs of one colour in rows [y0, y1).
size_t RowRuns(const PixelImage& image, int y0, int y1) {
    size_t runs = 0;
    for (int y = y0; y < y1; ++y) {
        const Uint32* row = image.Row(y);
        runs += 1;
        for (int x = 1; x < image.width; ++x) runs += row[x] != row[x - 1];
    }
    return runs;
}
}  // namespace

bool Opaque(const PixelImage& image) {
    const int bands = RowBands(image);
    bool opaque[kMostRowBands];
    RunBands(bands, bands - 1, [&](int b) {
        int y0, y1;
        BandRows(image.height, b, bands, y0, y1);
        opaque[b] = RowsOpaque(image, y0, y1);
    });
    return std::all_of(opaque, opaque + bands, [](bool o) { return o; });
}

RunLayout LayOutRuns(const PixelImage& image) {
    RunLayout layout;
    layout.bands = RowBands(image);
    RunBands(layout.bands, layout.bands - 1, [&](int b) {
        int y0, y1;
        BandRows(image.height, b, layout.bands, y0, y1);
        layout.bandRuns[b] = RowRuns(image, y0, y1);
    });
    size_t all = 0;
    for (int b = 0; b < layout.bands; ++b) all += layout.bandRuns[b];
    layout.words = static_cast<size_t>(image.height) + 1 + 2 * all;
    return layout;
}

void WriteRuns(const PixelImage& image, const RunLayout& layout, uint32_t* out) {
    const int bands = layout.bands;
    // Where each band's runs begin, after the row starts and the bands before it.
    uint32_t first[kMostRowBands];
    uint32_t at = static_cast<uint32_t>(image.height) + 1;
    for (int b = 0; b < bands; ++b) {
        first[b] = at;
        at += static_cast<uint32_t>(2 * layout.bandRuns[b]);
    }
    out[image.height] = at;
    RunBands(bands, bands - 1, [&](int b) {
        int y0, y1;
        BandRows(image.height, b, bands, y0, y1);
        uint32_t next = first[b];
        for (int y = y0; y < y1; ++y) {
            out[y] = next;
            ForEachRun(image.Row(y), image.width, [&](uint32_t colour, uint32_t end) {
                out[next++] = colour;
                out[next++] = end;
            });
        }
    });
}

bool Spans(const PixelImage& image, PixelSpans& spans) {
    spans.clear();
    const int width = image.width, height = image.height;
    if (width < 4 * kTile || height < 4 * kTile) return false;
    // Each band of tile rows as runs of tiles holding a pixel that is not clear; the buffers
    // are kept, so finding the parts allocates nothing once warm.
    const int columns = (width + kTile - 1) / kTile;
    static std::vector<char> full;
    static PixelSpans runs, previous;
    previous.clear();
    auto bandRuns = [&](int y0, int y1) {
        HeldTiles(image, y0, y1, full);
        runs.clear();
        for (int c = 0; c < columns;) {
            if (!full[c]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < columns && full[end]) ++end;
            const int x0 = c * kTile, x1 = std::min(width, end * kTile);
            runs.push_back({x0, y0, x1 - x0, y1 - y0});
            c = end;
        }
    };
    size_t previousFrom = 0;
    long long covered = 0;
    for (int y0 = 0; y0 < height; y0 += kTile) {
        const int y1 = std::min(height, y0 + kTile);
        bandRuns(y0, y1);
        bool same = runs.size() == previous.size() && !runs.empty();
        for (size_t i = 0; same && i < runs.size(); ++i)
            same = runs[i].x == previous[i].x && runs[i].w == previous[i].w;
        if (same) {
            // The band below repeats the one above: the rectangles grow down.
            for (size_t i = 0; i < runs.size(); ++i) spans[previousFrom + i].h += y1 - y0;
        } else {
            previousFrom = spans.size();
            spans.insert(spans.end(), runs.begin(), runs.end());
        }
        for (const PixelSpan& r : runs) covered += static_cast<long long>(r.w) * r.h;
        std::swap(previous, runs);
    }
    if (!WorthParts(covered, width, height)) {
        spans.clear();
        return false;
    }
    return true;
}

bool RowSpans(const PixelImage& image, PixelSpans& spans) {
    spans.clear();
    // A part costs its 32 bytes, eight pixels' worth: a row joins the band above when the
    // band widened to take it holds no more than the two kept apart.
    constexpr long long kPartCost = sizeof(PixelSpan) / 4;
    long long kept = 0;
    PixelSpan band;
    auto close = [&] {
        if (band.h == 0) return;
        spans.push_back(band);
        kept += static_cast<long long>(band.w) * band.h + kPartCost;
        band.h = 0;
    };
    for (int y = 0; y < image.height; ++y) {
        const uint32_t* row = image.Row(y);
        int x0 = 0, x1 = image.width;
        while (x0 < x1 && !(row[x0] >> 24)) ++x0;
        while (x1 > x0 && !(row[x1 - 1] >> 24)) --x1;
        if (x0 == x1) {
            close();
            continue;
        }
        if (band.h > 0) {
            const int u0 = std::min(x0, band.x), u1 = std::max(x1, band.x + band.w);
            const long long joined = static_cast<long long>(u1 - u0) * (band.h + 1);
            const long long apart = static_cast<long long>(band.w) * band.h + (x1 - x0) + kPartCost;
            if (joined <= apart) {
                band.x = u0;
                band.w = u1 - u0;
                ++band.h;
                continue;
            }
            close();
        }
        band = {x0, y, x1 - x0, 1};
    }
    close();
    if (spans.empty() || kept * 2 > static_cast<long long>(image.width) * image.height) {
        spans.clear();
        return false;
    }
    return true;
}

}  // namespace raster
}  // namespace engine
