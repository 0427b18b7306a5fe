#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/core/BandWorkers.h"
#include "engine/render/ExactRasters.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {
// Rows a band draws at once: at full HD 69 KB of the frame, which stays in the cache (with
// what is copied onto it) from the first drawing on the band to the last.
constexpr int kBandRows = 16;
// Helper threads a frame's bands may take, and the area held below which they are not woken
// (they cost more than they save on a panel's few drawings); nor for a single band to draw.
constexpr int kMostDrawHelpers = 7;
constexpr long long kHelpedPixels = 256 * 1024;

// Trims a run of n pixels copied from s to d so that the source stays inside [0, size) and
// the destination inside [lo, hi).
void Trim(int& s, int& d, int& n, int size, int lo, int hi) {
    if (s < 0) {
        n += s;
        d -= s;
        s = 0;
    }
    n = std::min(n, size - s);
    if (d < lo) {
        n -= lo - d;
        s += lo - d;
        d = lo;
    }
    n = std::min(n, hi - d);
}

// Stirs a value into a digest (splitmix64's finish): every bit of either moves half the bits.
uint64_t Mix(uint64_t digest, uint64_t value) {
    uint64_t z = digest ^ (value + 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Pair(int a, int b) {
    return static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32 | static_cast<uint32_t>(b);
}

// A colour's bytes in one word, alpha on top: the tint the engine's blends take.
uint32_t Argb(SDL_Color c) {
    return static_cast<uint32_t>(c.a) << 24 | static_cast<uint32_t>(c.r) << 16 |
           static_cast<uint32_t>(c.g) << 8 | c.b;
}
}  // namespace

SpriteBatch* SpriteBatch::drawing_ = nullptr;
long long SpriteBatch::writtenElsewhere_ = 0;
SpriteBatch::Drawer SpriteBatch::lastDrawers_[4];

const SpriteBatch*& SpriteBatch::LastDrawer(const void* pixels) {
    for (Drawer& d : lastDrawers_)
        if (d.pixels == pixels) return d.batch;
    // New pixels take the place of the oldest in the table.
    std::move(lastDrawers_ + 1, std::end(lastDrawers_), lastDrawers_);
    Drawer& added = std::end(lastDrawers_)[-1];
    added = {pixels, nullptr};
    return added.batch;
}

SDL_Color ColorBytes(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void SpriteBatch::Begin(SDL_Renderer* renderer, SDL_Surface* target) {
    renderer_ = renderer;
    target_ = renderer && target && !SDL_MUSTLOCK(target) ? target : nullptr;
    viewport_ = {};
    if (target_) SDL_RenderGetViewport(renderer_, &viewport_);
    queued_ = true;
    run_.clear();
    held_.clear();
    steps_.clear();
    keptPixels_.clear();
    heldPixels_ = 0;
    if (target_) {
        const auto bands = static_cast<size_t>((target_->h + kBandRows - 1) / kBandRows);
        bands_.resize(bands);
        bandDigest_.assign(bands, 0);
        keep_.assign(bands, 0);
    }
    for (auto& band : bands_) band.clear();
    drawnEarly_ = false;
    ending_ = false;
    bandsKept_ = 0;
    drawing_ = target_ ? this : nullptr;
    opening_ = target_ != nullptr;
    holding_ = false;
    composedUsed_ = false;
    texture_ = nullptr;
    vertices_.clear();
    indices_.clear();
    clipped_ = false;
    backdropPending_ = false;
    if (renderer_) SDL_RenderSetClipRect(renderer_, nullptr);
}

void SpriteBatch::End() {
    CloseOpening();
    FillBackdrop();
    Flush();
    ending_ = true;
    DrawHeld();
    ending_ = false;
    if (target_) {
        // What the frame now holds on each band, unless something drew on it before the end.
        lastHolds_ = !drawnEarly_;
        lastTarget_ = Now();
        lastDigest_.swap(bandDigest_);
        LastDrawer(target_->pixels) = this;
    }
    if (drawing_ == this) drawing_ = nullptr;
    if (renderer_ && clipped_) SDL_RenderSetClipRect(renderer_, nullptr);
    clipped_ = false;
    renderer_ = nullptr;
    target_ = nullptr;
}

void SpriteBatch::Quad(SDL_Texture* texture, Vec2 tl, Vec2 tr, Vec2 br, Vec2 bl, Vec2 uv0, Vec2 uv1,
                       Color color) {
    if (color.a <= 0) return;
    CloseOpening();
    SDL_Color c = ColorBytes(color);
    if (backdropPending_) {
        if (Covers(texture, tl, tr, br, bl, c))
            backdropPending_ = false;
        else
            FillBackdrop();
    }
    if (texture != texture_) {
        Flush();
        texture_ = texture;
    }
    if (c.a < 255) translucent_ = true;
    int base = static_cast<int>(vertices_.size());
    vertices_.push_back({{tl.x, tl.y}, c, {uv0.x, uv0.y}});
    vertices_.push_back({{tr.x, tr.y}, c, {uv1.x, uv0.y}});
    vertices_.push_back({{br.x, br.y}, c, {uv1.x, uv1.y}});
    vertices_.push_back({{bl.x, bl.y}, c, {uv0.x, uv1.y}});
    int idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices_.insert(indices_.end(), idx, idx + 6);
    ++quads_;
}

void SpriteBatch::Rect(SDL_Texture* texture, float x0, float y0, float x1, float y1, Vec2 uv0,
                       Vec2 uv1, Color color) {
    Quad(texture, {x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, uv0, uv1, color);
}

void SpriteBatch::Backdrop(const SDL_Rect& rect, Color color) {
    if (!run_.empty()) CloseOpening();
    FillBackdrop();
    backdropPending_ = true;
    backdrop_ = rect;
    backdropColor_ = ColorBytes(color);
}

void SpriteBatch::FillBackdrop() {
    if (!backdropPending_) return;
    CloseOpening();
    backdropPending_ = false;
    if (!renderer_) return;
    Flush();  // nothing is queued before the backdrop, but keep the order whatever comes
    if (target_) {
        // SDL fills with stores that bypass the caches: what is drawn next would wait on memory.
        SDL_Rect area{backdrop_.x + viewport_.x, backdrop_.y + viewport_.y, backdrop_.w,
                      backdrop_.h};
        SDL_Rect bounds{};
        if (DrawArea(bounds) && SDL_IntersectRect(&area, &bounds, &area)) {
            Held fill(Held::Kind::kFill, area);
            fill.colour = SDL_MapRGBA(target_->format, backdropColor_.r, backdropColor_.g,
                                      backdropColor_.b, 255);
            Hold(fill);
        }
        return;
    }
    SDL_SetRenderDrawColor(renderer_, backdropColor_.r, backdropColor_.g, backdropColor_.b, 255);
    SDL_RenderFillRect(renderer_, &backdrop_);
    queued_ = true;
}

bool SpriteBatch::DrawArea(SDL_Rect& area) const {
    // As SDL's software renderer bounds what it draws: the viewport, the clip inside it.
    area = viewport_;
    if (clipped_) {
        const SDL_Rect clip{clip_.x + viewport_.x, clip_.y + viewport_.y, clip_.w, clip_.h};
        if (!SDL_IntersectRect(&clip, &viewport_, &area)) return false;
    }
    const SDL_Rect surface{0, 0, target_->w, target_->h};
    return SDL_IntersectRect(&area, &surface, &area) == SDL_TRUE;
}

bool SpriteBatch::OpensFrame(const PixelView& look, const SDL_Rect& from, int x, int y) const {
    // An opaque copy over all that is drawn (and over the background fill): what follows does
    // not depend on the frame before.
    SDL_Rect area{};
    if (!DrawArea(area)) return false;
    const SDL_Rect inView{area.x - viewport_.x, area.y - viewport_.y, area.w, area.h};
    return CopyCovers(look, from, x, y, inView) &&
           (!backdropPending_ || CopyCovers(look, from, x, y, backdrop_));
}

bool SpriteBatch::CopyCovers(const PixelView& look, const SDL_Rect& from, int x, int y,
                             const SDL_Rect& r) {
    return look.opaque && from.x >= 0 && from.y >= 0 && from.x + from.w <= look.width &&
           from.y + from.h <= look.height && x <= r.x && y <= r.y && x + from.w >= r.x + r.w &&
           y + from.h >= r.y + r.h;
}

bool SpriteBatch::CopyPixels(const PixelView& look, const SDL_Rect& from, int x, int y) {
    if (!target_ || !look) return false;
    AddCopy({look, from, x, y});
    return true;
}

void SpriteBatch::AddCopy(const Copy& copy) {
    const PixelView& look = copy.look;
    const SDL_Rect& from = copy.from;
    const int x = copy.x, y = copy.y;
    if (opening_) {
        // A coloured copy never opens a frame: only an opaque one hides the frame before.
        const bool opens = copy.tint == 0xFFFFFFFF && OpensFrame(look, from, x, y);
        if (look.id == 0 || look.steady || (run_.empty() && !opens)) {
            CloseOpening();
        } else {
            if (run_.empty()) {
                backdropPending_ = false;  // covered
                SDL_Rect area{};
                holding_ = !composedRun_.empty() && DrawArea(area) &&
                           SDL_RectEquals(&area, &composedArea_);
            }
            run_.push_back(copy);
            if (holding_) {
                const size_t i = run_.size() - 1;
                if (i < composedRun_.size() && composedRun_[i] == copy) return;
                holding_ = false;
                if (i == composedRun_.size()) {
                    // The whole composed run and more (a block's flash after the faces): the
                    // composition, then the rest as it comes.
                    CopyComposed();
                } else {  // not the composed run after all: draw what was held back
                    for (size_t k = 0; k < i; ++k) DrawCopy(run_[k]);
                }
            }
            DrawCopy(copy);
            return;
        }
    }
    if (backdropPending_) {
        if (copy.tint == 0xFFFFFFFF && CopyCovers(look, from, x, y, backdrop_))
            backdropPending_ = false;
        else
            FillBackdrop();
    }
    DrawCopy(copy);
}

bool SpriteBatch::CopyPixels(const PixelView& look, const SDL_Rect& from, int x, int y,
                             Color color) {
    const SDL_Color c = ColorBytes(color);
    if (c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255) return CopyPixels(look, from, x, y);
    if (!target_ || !look) return false;
    if (c.a == 0) return true;
    // In the opening run with the plain copies: a frame coloured as drawn is composed too.
    AddCopy({look, from, x, y, Argb(c)});
    return true;
}

bool SpriteBatch::BeginStretch(Vec2 a, Vec2 b, Color color, Stretch& s) {
    const SDL_Color c = ColorBytes(color);
    if (c.a == 0) return false;
    CloseOpening();
    FillBackdrop();
    Flush();
    SDL_Rect area{};
    if (!DrawArea(area)) return false;
    // Whole pixels: the edges rounded, so a moving picture keeps its size.
    s.x0 = static_cast<int>(std::lround(std::fmin(a.x, b.x))) + viewport_.x;
    s.x1 = static_cast<int>(std::lround(std::fmax(a.x, b.x))) + viewport_.x;
    s.y0 = static_cast<int>(std::lround(std::fmin(a.y, b.y))) + viewport_.y;
    s.y1 = static_cast<int>(std::lround(std::fmax(a.y, b.y))) + viewport_.y;
    s.cx0 = std::max(s.x0, area.x);
    s.cx1 = std::min(s.x1, area.x + area.w);
    s.cy0 = std::max(s.y0, area.y);
    s.cy1 = std::min(s.y1, area.y + area.h);
    ++quads_;
    if (s.cx1 <= s.cx0 || s.cy1 <= s.cy0) return false;
    s.tint = Argb(c);
    return true;
}

bool SpriteBatch::DrawScaled(const PixelView& picture, Vec2 a, Vec2 b, Color color) {
    if (!target_ || !picture.pixels) return false;  // runs are read a row at a time
    Stretch s;
    if (!BeginStretch(a, b, color, s)) return true;
    Held stretch(Held::Kind::kStretch, s.cx0, s.cy0, s.cx1 - s.cx0, s.cy1 - s.cy0);
    stretch.look = picture;
    stretch.colour = s.tint;
    stretch.sx = steps_.size();
    stretch.sy = stretch.sx + static_cast<size_t>(stretch.w);
    steps_.resize(stretch.sy + static_cast<size_t>(stretch.h));
    blend::StretchSteps(picture.width, s.x1 - s.x0, s.cx0 - s.x0, stretch.w, a.x > b.x,
                        steps_.data() + stretch.sx);
    blend::StretchSteps(picture.height, s.y1 - s.y0, s.cy0 - s.y0, stretch.h, a.y > b.y,
                        steps_.data() + stretch.sy);
    Hold(stretch);
    return true;
}

bool SpriteBatch::FillPixels(Vec2 a, Vec2 b, Color color) {
    if (!target_) return false;
    Stretch s;
    if (!BeginStretch(a, b, color, s)) return true;
    Held fill(Held::Kind::kFillOver, s.cx0, s.cy0, s.cx1 - s.cx0, s.cy1 - s.cy0);
    fill.colour = s.tint;
    Hold(fill);
    return true;
}

namespace {
// The steps (16.16 source positions, rising) that sample from `from` to `from + n` source
// pixels, moved to start there and put at the end of `out` (from `at` on); their first index
// in `first`, their count returned.
int PartSteps(const std::vector<int>& steps, int count, int from, int n, std::vector<int>& out,
              size_t& at, int& first) {
    const int lo = from << 16, hi = (from + n) << 16;
    const auto begin = steps.begin(), end = steps.begin() + count;
    const auto i0 = std::lower_bound(begin, end, lo), i1 = std::lower_bound(i0, end, hi);
    first = static_cast<int>(i0 - begin);
    const int k = static_cast<int>(i1 - i0);
    at = out.size();
    out.resize(at + static_cast<size_t>(k));
    for (int j = 0; j < k; ++j) out[at + j] = i0[j] - lo;
    return k;
}
}  // namespace

bool SpriteBatch::DrawScaledParts(const PixelView& look, const PixelSpan* spans, int count, Vec2 a,
                                  Vec2 b, Color color) {
    if (!target_ || !look.pixels || a.x > b.x || a.y > b.y) return false;
    Stretch s;
    if (!BeginStretch(a, b, color, s)) return true;
    const int w = s.cx1 - s.cx0, h = s.cy1 - s.cy0;
    if (stepsX_.size() < static_cast<size_t>(w)) stepsX_.resize(static_cast<size_t>(w));
    if (stepsY_.size() < static_cast<size_t>(h)) stepsY_.resize(static_cast<size_t>(h));
    blend::StretchSteps(look.width, s.x1 - s.x0, s.cx0 - s.x0, w, false, stepsX_.data());
    blend::StretchSteps(look.height, s.y1 - s.y0, s.cy0 - s.y0, h, false, stepsY_.data());
    for (int i = 0; i < count; ++i) {
        const PixelSpan& part = spans[i];
        Held stretch(Held::Kind::kStretch, 0, 0, 0, 0);
        stretch.colour = s.tint;
        int firstX = 0, firstY = 0;
        stretch.w = PartSteps(stepsX_, w, part.x, part.w, steps_, stretch.sx, firstX);
        stretch.h = PartSteps(stepsY_, h, part.y, part.h, steps_, stretch.sy, firstY);
        if (stretch.w == 0 || stretch.h == 0) {
            steps_.resize(stretch.sx);
            continue;
        }
        stretch.look =
            part.pixels ? part.View(look.opaque) : look.Part(part.x, part.y, part.w, part.h);
        stretch.x = s.cx0 + firstX;
        stretch.y = s.cy0 + firstY;
        Hold(stretch);
    }
    return true;
}

void SpriteBatch::CloseOpening() {
    if (!opening_) return;
    opening_ = false;
    if (run_.empty()) return;
    SDL_Rect area{};
    const bool drawn = DrawArea(area);
    if (holding_) {
        holding_ = false;
        if (run_.size() == composedRun_.size()) {
            CopyComposed();
            lastRun_.swap(run_);
            return;
        }
        for (const Copy& c : run_) DrawCopy(c);  // a shorter run than the composed one
    }
    // The same run two frames running: likely the next frame's too.
    if (drawn && run_.size() >= 2 && run_ == lastRun_) {
        DrawHeld();  // composed from the frame
        Compose(area);
        composedArea_ = area;
        composedRun_ = run_;
    }
    lastRun_.swap(run_);
}

void SpriteBatch::GroundAt(const Copy& g, const SDL_Rect& area, int y, int& sx, int& sy) const {
    // The first copy is opaque over all of the area (OpensFrame): no clipping to undo.
    sx = g.from.x + area.x - (g.x + viewport_.x);
    sy = g.from.y + area.y + y - (g.y + viewport_.y);
}

const uint32_t* SpriteBatch::GroundRow(const Copy& ground, const SDL_Rect& area, int y,
                                       uint32_t* room) const {
    const PixelView& look = ground.look;
    int sx = 0, sy = 0;
    GroundAt(ground, area, y, sx, sy);
    if (!look.pixels) {
        blend::ReadRow(look, sy, sx, area.w, room);
        return room;
    }
    return look.pixels + static_cast<long>(sy) * look.pitch + sx;
}

void SpriteBatch::Compose(const SDL_Rect& area) {
    ++compositions_;
    // Equal pixels this close together are copied with the differing ones around them: fewer
    // runs, and a run costs more than a few pixels.
    constexpr int kJoin = 8;
    const int pitch = target_->pitch / 4;
    const auto* frame = static_cast<const uint32_t*>(target_->pixels);
    diffRows_.assign(static_cast<size_t>(area.h) + 1, 0);
    diffSpans_.clear();
    diffPixels_.clear();
    diffStarts_.assign(static_cast<size_t>(area.h) + 1, 0);
    if (row_.size() < static_cast<size_t>(area.w)) row_.resize(static_cast<size_t>(area.w));
    for (int y = 0; y < area.h; ++y) {
        const uint32_t* got = frame + static_cast<long>(area.y + y) * pitch + area.x;
        const uint32_t* under = GroundRow(run_.front(), area, y, row_.data());
        int x = 0;
        while (true) {
            while (x < area.w && got[x] == under[x]) ++x;
            if (x == area.w) break;
            int end = x + 1;
            for (int k = end, same = 0; k < area.w && same <= kJoin; ++k) {
                if (got[k] == under[k]) {
                    ++same;
                } else {
                    same = 0;
                    end = k + 1;
                }
            }
            diffSpans_.push_back({x, end - x});
            diffPixels_.insert(diffPixels_.end(), got + x, got + end);
            x = end;
        }
        diffRows_[static_cast<size_t>(y) + 1] = diffSpans_.size();
        diffStarts_[static_cast<size_t>(y) + 1] = diffPixels_.size();
    }
}

void SpriteBatch::CopyComposed() {
    Flush();
    composedUsed_ = true;
    ground_ = run_.front();
    Hold({Held::Kind::kComposed, composedArea_});
}

void SpriteBatch::ComposedRow(int y, uint32_t* row) const {
    const SDL_Rect& area = composedArea_;
    // The ground goes only where the kept pixels leave room: under them too, most pixels
    // round the board would be written twice. Runs are filled straight into the row.
    const uint32_t* under = ground_.look.pixels ? GroundRow(ground_, area, y, nullptr) : nullptr;
    int sx = 0, sy = 0;
    GroundAt(ground_, area, y, sx, sy);
    std::optional<blend::RunReader> runs;
    if (!under) runs.emplace(ground_.look, sy);
    auto ground = [&](int from, int to) {
        if (to <= from) return;
        if (under)
            std::memcpy(row + from, under + from, static_cast<size_t>(to - from) * 4);
        else
            runs->Read(sx + from, to - from, row + from);
    };
    const uint32_t* kept = diffPixels_.data() + diffStarts_[static_cast<size_t>(y)];
    int x = 0;
    for (size_t i = diffRows_[y]; i < diffRows_[static_cast<size_t>(y) + 1]; ++i) {
        const DiffSpan& d = diffSpans_[i];
        ground(x, d.x);
        std::memcpy(row + d.x, kept, static_cast<size_t>(d.n) * 4);
        kept += d.n;
        x = d.x + d.n;
    }
    ground(x, area.w);
}

void SpriteBatch::DrawCopy(const Copy& c) {
    const PixelView& look = c.look;
    const SDL_Rect& from = c.from;
    Flush();
    // Clipped as SDL clips a copy: to the picture, then to the viewport and the clip in it.
    int sx = from.x, sy = from.y, w = from.w, h = from.h;
    int dx = c.x + viewport_.x, dy = c.y + viewport_.y;
    SDL_Rect area{};
    if (!DrawArea(area)) return;
    Trim(sx, dx, w, look.width, area.x, area.x + area.w);
    Trim(sy, dy, h, look.height, area.y, area.y + area.h);
    ++quads_;
    if (w <= 0 || h <= 0) return;
    Held copy(Held::Kind::kCopy, dx, dy, w, h);
    copy.look = look;
    copy.sx = static_cast<size_t>(sx);
    copy.sy = static_cast<size_t>(sy);
    copy.colour = c.tint;
    if (look.id == 0 && !look.steady) {
        // Pixels that may change before the frame is drawn (scratch room): copied now.
        copy.kept = static_cast<long>(keptPixels_.size());
        keptPixels_.resize(keptPixels_.size() + static_cast<size_t>(w) * h);
        for (int row = 0; row < h; ++row)
            blend::ReadRow(look, sy + row, sx, w,
                           keptPixels_.data() + copy.kept + static_cast<long>(row) * w);
        copy.look = {nullptr, w, w, h, look.opaque};
        copy.sx = copy.sy = 0;
    }
    Hold(copy);
}

void SpriteBatch::Hold(const Held& held) {
    const auto at = static_cast<uint32_t>(held_.size());
    held_.push_back(held);
    const uint64_t digest = Digest(held);
    for (int b = held.y / kBandRows; b <= (held.y + held.h - 1) / kBandRows; ++b) {
        bands_[static_cast<size_t>(b)].push_back(at);
        bandDigest_[static_cast<size_t>(b)] = Mix(bandDigest_[static_cast<size_t>(b)], digest);
    }
    heldPixels_ += static_cast<long long>(held.w) * held.h;
}

uint64_t SpriteBatch::Digest(const Held& held) {
    uint64_t d = Mix(static_cast<uint64_t>(held.kind), Pair(held.x, held.y));
    d = Mix(d, Pair(held.w, held.h));
    d = Mix(d, held.colour);
    const PixelView& look = held.look;
    switch (held.kind) {
        case Held::Kind::kFill:
        case Held::Kind::kFillOver:
            return d;
        case Held::Kind::kComposed:
            return Mix(d, compositions_);
        case Held::Kind::kCopy:
        case Held::Kind::kStretch:
            break;
    }
    // Pixels are named by their id and place (a part of a look shares its id); copied scratch
    // room and pixels without an id are not named at all.
    if (look.id == 0 || held.kept >= 0) return Mix(d, ~++unnamed_);
    d = Mix(d, look.id);
    d = Mix(d, reinterpret_cast<uintptr_t>(look.pixels ? look.pixels : look.runs));
    d = Mix(d, Pair(look.width, look.height));
    d = Mix(d, Pair(look.pitch, look.opaque));
    if (held.kind == Held::Kind::kCopy)
        return Mix(d, Pair(static_cast<int>(held.sx), static_cast<int>(held.sy)));
    for (size_t i = 0; i < static_cast<size_t>(held.w); ++i)
        d = Mix(d, static_cast<uint32_t>(steps_[held.sx + i]));
    for (size_t i = 0; i < static_cast<size_t>(held.h); ++i)
        d = Mix(d, static_cast<uint32_t>(steps_[held.sy + i]));
    return d;
}

SpriteBatch::Target SpriteBatch::Now() const {
    Target t;
    t.pixels = target_->pixels;
    t.w = target_->w;
    t.h = target_->h;
    t.pitch = target_->pitch;
    t.sizeVersion = RenderDevice::sizeVersion();
    t.elsewhere = writtenElsewhere_;
    t.viewport = viewport_;
    return t;
}

void SpriteBatch::BeforePixelsChange() {
    if (drawing_) drawing_->DrawHeld();
}

void SpriteBatch::DrawHeld() {
    if (held_.empty()) return;
    if (!ending_) drawnEarly_ = true;
    if (queued_) SDL_RenderFlush(renderer_);  // what SDL holds came before
    queued_ = false;
    for (Held& h : held_)
        if (h.kept >= 0) h.look.pixels = keptPixels_.data() + h.kept;
    int first = static_cast<int>(bands_.size()), last = -1;
    for (int b = 0; b < static_cast<int>(bands_.size()); ++b)
        if (!bands_[static_cast<size_t>(b)].empty()) {
            first = std::min(first, b);
            last = b;
        }
    const int bands = last - first + 1;
    // Bands whose drawings are the last frame's, while the frame holds what they drew.
    const bool mayKeep = ending_ && !drawnEarly_ && lastHolds_ &&
                         lastDigest_.size() == bandDigest_.size() && Now() == lastTarget_ &&
                         LastDrawer(target_->pixels) == this;
    int toDraw = 0;
    for (int b = first; b <= last; ++b) {
        const auto i = static_cast<size_t>(b);
        keep_[i] = mayKeep && !bands_[i].empty() && bandDigest_[i] == lastDigest_[i];
        bandsKept_ += keep_[i];
        toDraw += !keep_[i] && !bands_[i].empty();
    }
    const int helpers = heldPixels_ < kHelpedPixels
                            ? 0
                            : std::min({toDraw - 1, UsableCores() - 1, kMostDrawHelpers});
    RunBands(bands, helpers, [&](int band) { DrawBand(first + band); });
    held_.clear();
    steps_.clear();
    keptPixels_.clear();
    heldPixels_ = 0;
}

void SpriteBatch::DrawBand(int band) {
    std::vector<uint32_t>& list = bands_[static_cast<size_t>(band)];
    if (keep_[static_cast<size_t>(band)]) {
        list.clear();
        return;
    }
    const int y0 = band * kBandRows, y1 = y0 + kBandRows;
    for (uint32_t i : list) {
        const Held& h = held_[i];
        DrawRows(h, std::max(h.y, y0), std::min(h.y + h.h, y1));
    }
    list.clear();
}

void SpriteBatch::DrawRows(const Held& held, int y0, int y1) const {
    const int pitch = target_->pitch / 4;
    uint32_t* dst =
        static_cast<uint32_t*>(target_->pixels) + static_cast<long>(y0) * pitch + held.x;
    const int skip = y0 - held.y, h = y1 - y0, w = held.w;
    const PixelView& look = held.look;
    switch (held.kind) {
        case Held::Kind::kFill:
            for (int y = 0; y < h; ++y, dst += pitch) std::fill(dst, dst + w, held.colour);
            return;
        case Held::Kind::kFillOver:
            blend::FillOver(held.colour, dst, pitch, w, h);
            return;
        case Held::Kind::kStretch:
            blend::StretchedOver(look, steps_.data() + held.sx, w, steps_.data() + held.sy + skip,
                                 h, held.colour, dst, pitch);
            return;
        case Held::Kind::kComposed:
            for (int y = y0; y < y1; ++y, dst += pitch) ComposedRow(y - composedArea_.y, dst);
            return;
        case Held::Kind::kCopy:
            break;
    }
    const int sx = static_cast<int>(held.sx), sy = static_cast<int>(held.sy) + skip;
    if (held.colour != 0xFFFFFFFF) {  // coloured as copied: SDL's coloured copy at one to one
        blend::TintedCopy(look, sx, sy, w, h, held.colour, dst, pitch);
        return;
    }
    if (!look.pixels && look.opaque) {  // kept as runs
        for (int row = 0; row < h; ++row) blend::ReadRow(look, sy + row, sx, w, dst + row * pitch);
        return;
    }
    if (!look.pixels) {  // runs that are see-through somewhere: read a row, then blended
        thread_local std::vector<uint32_t> room;  // bands may be drawn side by side
        if (room.size() < static_cast<size_t>(w)) room.resize(static_cast<size_t>(w));
        for (int row = 0; row < h; ++row) {
            blend::ReadRow(look, sy + row, sx, w, room.data());
            blend::Over(room.data(), w, dst + row * pitch, pitch, w, 1);
        }
        return;
    }
    const uint32_t* src = look.pixels + static_cast<long>(sy) * look.pitch + sx;
    if (look.opaque) {
        for (int row = 0; row < h; ++row)
            std::memcpy(dst + row * pitch, src + row * look.pitch, static_cast<size_t>(w) * 4);
    } else {
        blend::Over(src, look.pitch, dst, pitch, w, h);
    }
}

bool SpriteBatch::Covers(SDL_Texture* texture, Vec2 tl, Vec2 tr, Vec2 br, Vec2 bl,
                         SDL_Color c) const {
    // Drawn without blending, an opaque quad replaces every pixel under it.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (!texture || c.a != 255 || SDL_GetTextureBlendMode(texture, &mode) != 0 ||
        mode != SDL_BLENDMODE_NONE)
        return false;
    if (tl.y != tr.y || bl.y != br.y || tl.x != bl.x || tr.x != br.x) return false;
    const SDL_Rect& b = backdrop_;
    return tl.x <= b.x && tl.y <= b.y && br.x >= b.x + b.w && br.y >= b.y + b.h;
}

void SpriteBatch::SetClip(const SDL_Rect* clip) {
    bool same = clip ? (clipped_ && clip->x == clip_.x && clip->y == clip_.y &&
                        clip->w == clip_.w && clip->h == clip_.h)
                     : !clipped_;
    if (same) return;
    if (!run_.empty()) CloseOpening();
    FillBackdrop();  // under the clip it was asked with
    Flush();
    clipped_ = clip != nullptr;
    if (clip) clip_ = *clip;
    if (renderer_) SDL_RenderSetClipRect(renderer_, clip);
    queued_ = true;
}

void SpriteBatch::Flush() {
    if (!renderer_ || indices_.empty()) {
        translucent_ = false;
        vertices_.clear();
        indices_.clear();
        return;
    }
    DrawHeld();  // SDL draws over it when it runs its queue
    // A texture with no translucent pixel copies without blending, unless drawn see-through.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    const bool seeThrough = translucent_ && texture_ &&
                            SDL_GetTextureBlendMode(texture_, &mode) == 0 &&
                            mode == SDL_BLENDMODE_NONE;
    if (seeThrough) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    drawnEarly_ = true;  // SDL drew on the frame: what it holds is more than the digests say
    if (seeThrough) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    queued_ = true;
    translucent_ = false;
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
