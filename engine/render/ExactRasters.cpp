#include "engine/render/ExactRasters.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Time.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {
constexpr int64_t kStaleFrames = 180;  // three seconds at 60 Hz unused: dropped
// Small looks (a button, an icon, a block) cost little to keep and come back often (the
// controls hidden during a volley, an effect's sizes), so they stay half a minute.
constexpr int64_t kSmallStaleFrames = 1800;
constexpr size_t kSmallBytes = size_t{64} << 10;
constexpr size_t kMostLooks = 1024;    // per picture: a volley of streaks uses one per angle step
constexpr int64_t kChurnFrames = 60;   // 16 new colours within a second: colour changes steadily
constexpr int64_t kResizeFrames = 10;  // a new size in two frames close together: a tween
constexpr size_t kMostBytes = size_t{12} << 20;  // per picture: a full-screen look fits

Uint32* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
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
    return static_cast<size_t>(h);
}

ExactRasters::~ExactRasters() {
    Clear();
}

void ExactRasters::Release(Look& look) {
    // A texture of a renderer that is gone went with it.
    if (look.texture && RenderDevice::Owns(look.renderer)) SDL_DestroyTexture(look.texture);
    if (look.base) SDL_FreeSurface(look.base);
    look.texture = nullptr;
    look.base = nullptr;
    look.pixels = {};
    bytes_ -= look.bytes;
    look.bytes = 0;
}

void ExactRasters::Clear() {
    for (Look& l : looks_) Release(l);
    looks_.clear();
    free_.clear();
    live_ = 0;
    textures_.clear();
    bases_.clear();
}

void ExactRasters::Forget(size_t slot) {
    Look& l = looks_[slot];
    if (!l.texture && !l.base) return;
    auto& index = l.texture ? textures_ : bases_;
    if (auto at = index.find(l.key); at != index.end() && at->second == slot) index.erase(at);
    Release(l);
    free_.push_back(slot);
    --live_;
}

size_t ExactRasters::NewSlot() {
    ++live_;
    if (free_.empty()) {
        looks_.emplace_back();
        return looks_.size() - 1;
    }
    const size_t slot = free_.back();
    free_.pop_back();
    return slot;
}

void ExactRasters::ForgetOtherWindowSizes() {
    const int now = RenderDevice::sizeVersion();
    if (now == windowSize_) return;
    Clear();
    windowSize_ = now;
}

ExactRasters::Hit ExactRasters::Find(const RasterKey& key) {
    ForgetOtherWindowSizes();
    if (Time::frameCount - lastSweep_ > kStaleFrames / 3) DropStale();
    const auto at = textures_.find(key);
    if (at == textures_.end()) return {};
    Look& l = looks_[at->second];
    if (!RenderDevice::Owns(l.renderer)) {
        Forget(at->second);  // its renderer is gone, and the texture with it: make it again
        return {};
    }
    l.lastUse = Time::frameCount;
    return {l.texture, l.spans.get(), l.pixels};
}

SDL_Surface* ExactRasters::FindBase(const RasterKey& key) {
    ForgetOtherWindowSizes();
    const auto at = bases_.find(key);
    if (at == bases_.end()) return nullptr;
    Look& l = looks_[at->second];
    l.lastUse = Time::frameCount;
    return l.base;
}

void ExactRasters::DropStale() {
    const int64_t now = Time::frameCount;
    lastSweep_ = now;
    auto stale = [now](const Look& l) {
        return now - l.lastUse > (l.bytes <= kSmallBytes ? kSmallStaleFrames : kStaleFrames);
    };
    auto used = [](const Look& l) { return l.texture || l.base; };
    for (size_t i = 0; i < looks_.size(); ++i)
        if (used(looks_[i]) && stale(looks_[i])) Forget(i);
    while (live_ >= kMostLooks || (bytes_ > kMostBytes && live_ > 1)) {
        size_t oldest = looks_.size();
        for (size_t i = 0; i < looks_.size(); ++i)
            if (used(looks_[i]) &&
                (oldest == looks_.size() || looks_[i].lastUse < looks_[oldest].lastUse))
                oldest = i;
        Forget(oldest);
    }
}

ExactRasters::Hit ExactRasters::Add(const RasterKey& key, SDL_Surface* pixels) {
    SDL_Renderer* r = RenderDevice::renderer();
    if (!r || !pixels) return {};
    const bool opaque = raster::Opaque(pixels);
    // An opaque look on a window whose pixels have no alpha byte takes the window's format
    // (the same words, the top byte unused), so SDL copies it as rows instead of converting
    // each pixel.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (opaque && RenderDevice::targetFormat() == SDL_PIXELFORMAT_RGB888)
        format = SDL_PIXELFORMAT_RGB888;
    // Looks are copied by the engine where it can read them: SDL blends one pixel at a time,
    // and copies with stores that bypass the caches, so all drawn over a copied backdrop
    // waited on memory.
    PixelView view;
    SDL_Texture* tex = RenderDevice::ReadableTexture(format, pixels, view);
    if (tex) {
        static uint64_t lastId = 0;
        view.opaque = opaque;
        view.id = ++lastId;  // a look's pixels never change
    } else {
        tex = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, pixels->w, pixels->h);
        if (!tex) return {};
        SDL_UpdateTexture(tex, nullptr, pixels->pixels, pixels->pitch);
    }
    SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    DropStale();
    Look look;
    look.key = key;
    look.texture = tex;
    look.lastUse = Time::frameCount;
    look.renderer = RenderDevice::rendererVersion();
    look.bytes = static_cast<size_t>(pixels->w) * pixels->h * 4;
    look.spans = raster::Spans(pixels);
    look.pixels = view;
    bytes_ += look.bytes;
    const size_t slot = NewSlot();
    looks_[slot] = look;
    textures_[key] = slot;
    return {tex, looks_[slot].spans.get(), view};
}

void ExactRasters::AddBase(const RasterKey& key, SDL_Surface* pixels) {
    if (!pixels) return;
    DropStale();
    Look look;
    look.key = key;
    look.base = pixels;
    look.lastUse = Time::frameCount;
    look.bytes = static_cast<size_t>(pixels->w) * pixels->h * 4;
    bytes_ += look.bytes;
    const size_t slot = NewSlot();
    looks_[slot] = look;
    bases_[key] = slot;
}

bool ExactRasters::ColourAtDrawTime(const RasterKey& missing, bool costly) {
    // Only a colour new to a shape already made counts: a new shape (a streak turning) needs
    // its look whatever the colour, and a steady colour asked for again is no change.
    RasterKey shape = missing;
    const bool recoloured = std::any_of(looks_.begin(), looks_.end(), [&](const Look& l) {
        if (!l.texture) return false;
        shape.tint = l.key.tint;
        return l.key == shape;
    });
    if (recoloured && missing.tint != lastMissTint_) recoloured_.Note(Time::frameCount);
    lastMissTint_ = missing.tint;
    // A costly look (a large picture, its raster not kept) is not made again for a colour
    // that may last a frame (a laser's beam fading): a second colour is applied at draw time
    // until the first look has gone.
    if (costly && recoloured) return true;
    return recoloured_.AllWithin(Time::frameCount, kChurnFrames);
}

bool ExactRasters::ScaleAtDrawTime(const RasterKey& missing) {
    const int64_t now = Time::frameCount;
    const bool newSize = missing.width != lastMissWidth_ || missing.height != lastMissHeight_;
    lastMissWidth_ = missing.width;
    lastMissHeight_ = missing.height;
    // Many sizes in one frame are many pictures of one kind (a scene being built), not one
    // changing: a frame counts once.
    if (newSize && resized_.last() != now) resized_.Note(now);
    return resized_.AllWithin(now, kResizeFrames);
}

namespace raster {

SDL_Surface* NewSurface(int width, int height) {
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
}

void Tint(SDL_Surface* s, uint32_t tint) {
    Tint(s, SDL_Rect{0, 0, s->w, s->h}, tint);
}

void Tint(SDL_Surface* s, const SDL_Rect& area, uint32_t tint) {
    if (tint == 0xFFFFFFFF) return;
    const Uint32 ta = tint >> 24, tr = (tint >> 16) & 0xFF, tg = (tint >> 8) & 0xFF,
                 tb = tint & 0xFF;
    for (int y = area.y; y < area.y + area.h; ++y) {
        Uint32* row = Row(s, y);
        for (int x = area.x; x < area.x + area.w; ++x) {
            const Uint32 p = row[x];
            const Uint32 a = (p >> 24) * ta / 255, r = ((p >> 16) & 0xFF) * tr / 255,
                         g = ((p >> 8) & 0xFF) * tg / 255, b = (p & 0xFF) * tb / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
}

void Rotate(SDL_Surface* src, float radians, SDL_Surface* dst) {
    const float c = std::cos(radians), s = std::sin(radians);
    const float hw = src->w * 0.5f, hh = src->h * 0.5f;
    const float cx = dst->w * 0.5f, cy = dst->h * 0.5f;
    auto texel = [src](int x, int y) -> Uint32 {
        if (x < 0 || y < 0 || x >= src->w || y >= src->h) return 0;
        return Row(src, y)[x];
    };
    for (int y = 0; y < dst->h; ++y) {
        Uint32* row = Row(dst, y);
        // Only the stretch of the row whose samples can land on the picture is sampled (a
        // turned streak covers about a third of its box); a pixel's margin against rounding.
        const float dy = y + 0.5f - cy;
        float lo = 0, hi = static_cast<float>(dst->w);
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
        within(s * dy + hw - 0.5f, c, -1.0f, static_cast<float>(src->w));
        within(c * dy + hh - 0.5f, -s, -1.0f, static_cast<float>(src->h));
        const int first = hi <= lo ? dst->w : std::max(0, static_cast<int>(std::floor(lo)) - 1);
        const int last = hi <= lo ? dst->w : std::min(dst->w, static_cast<int>(std::ceil(hi)) + 1);
        std::fill(row, row + first, Uint32{0});
        std::fill(row + last, row + dst->w, Uint32{0});
        for (int x = first; x < last; ++x) {
            const float dx = x + 0.5f - cx;
            // Back into the picture, centred on texel centres.
            const float sx = c * dx + s * dy + hw - 0.5f, sy = -s * dx + c * dy + hh - 0.5f;
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            if (x0 < -1 || y0 < -1 || x0 >= src->w || y0 >= src->h) {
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

void Stretch(SDL_Surface* src, int sx, int sy, int sw, int sh, SDL_Surface* dst, int dx, int dy,
             int dw, int dh) {
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    if (sw == dw && sh == dh) {
        for (int y = 0; y < dh; ++y)
            std::memcpy(Row(dst, dy + y) + dx, Row(src, sy + y) + sx, sizeof(Uint32) * dw);
        return;
    }
    SDL_Rect from{sx, sy, sw, sh}, to{dx, dy, dw, dh};
    SDL_SoftStretchLinear(src, &from, dst, &to);
}

void Mirror(SDL_Surface* s, bool horizontal, bool vertical) {
    if (horizontal)
        for (int y = 0; y < s->h; ++y) std::reverse(Row(s, y), Row(s, y) + s->w);
    if (vertical)
        for (int y = 0; y < s->h / 2; ++y)
            std::swap_ranges(Row(s, y), Row(s, y) + s->w, Row(s, s->h - 1 - y));
}

bool Opaque(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = Row(s, y);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

std::shared_ptr<const PixelSpans> Spans(SDL_Surface* s) {
    constexpr int kTile = 32;
    if (s->w < 4 * kTile || s->h < 4 * kTile) return nullptr;
    // Each band of tile rows as runs of tiles holding a pixel that is not clear.
    const int columns = (s->w + kTile - 1) / kTile;
    std::vector<char> full(columns);
    auto bandRuns = [&](int y0, int y1) {
        std::fill(full.begin(), full.end(), 0);
        for (int y = y0; y < y1; ++y) {
            const Uint32* row = Row(s, y);
            for (int c = 0; c < columns; ++c) {
                if (full[c]) continue;
                const int x1 = std::min(s->w, (c + 1) * kTile);
                for (int x = c * kTile; x < x1; ++x)
                    if (row[x] >> 24) {
                        full[c] = 1;
                        break;
                    }
            }
        }
        PixelSpans runs;
        for (int c = 0; c < columns;) {
            if (!full[c]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < columns && full[end]) ++end;
            const int x0 = c * kTile, x1 = std::min(s->w, end * kTile);
            runs.push_back({x0, y0, x1 - x0, y1 - y0});
            c = end;
        }
        return runs;
    };
    auto spans = std::make_shared<PixelSpans>();
    PixelSpans previous;
    size_t previousFrom = 0;
    long long covered = 0;
    for (int y0 = 0; y0 < s->h; y0 += kTile) {
        const int y1 = std::min(s->h, y0 + kTile);
        PixelSpans runs = bandRuns(y0, y1);
        bool same = runs.size() == previous.size() && !runs.empty();
        for (size_t i = 0; same && i < runs.size(); ++i)
            same = runs[i].x == previous[i].x && runs[i].w == previous[i].w;
        if (same) {
            // The band below repeats the one above: the rectangles grow down.
            for (size_t i = 0; i < runs.size(); ++i) (*spans)[previousFrom + i].h += y1 - y0;
        } else {
            previousFrom = spans->size();
            spans->insert(spans->end(), runs.begin(), runs.end());
        }
        for (const PixelSpan& r : runs) covered += static_cast<long long>(r.w) * r.h;
        previous = std::move(runs);
    }
    // Worth it only when a good part of the picture is clear.
    if (covered * 10 > static_cast<long long>(s->w) * s->h * 8) return nullptr;
    return spans;
}

}  // namespace raster
}  // namespace engine
