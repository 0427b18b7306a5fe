// Pictures prepared at their exact drawn size for renderers that draw on the processor.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ExactRasters.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/VectorPicture.h"

namespace engine {
namespace {
constexpr int kMaxExact = 4096;

// The colour as the batch sends it to the renderer, so a baked look matches a modulated one.
uint32_t TintBytes(Color c) {
    auto b = [](float v) { return static_cast<uint32_t>(Clamp01(v) * 255.0f + 0.5f); };
    return (b(c.a) << 24) | (b(c.r) << 16) | (b(c.g) << 8) | b(c.b);
}

Sprite::ExactLook Made(const ExactRasters::Hit& hit, bool tinted) {
    return {hit.texture, hit.pixels, tinted, hit.spans, hit.spanCount};
}

// Variants of a look.
constexpr uint32_t kWhole = 0, kMirrorX = 1, kMirrorY = 2, kSliced = 4, kTurned = 8;
constexpr int kTurnSteps = 256;  // a turn in steps of 1.4 degrees: one look per step
constexpr float kTau = 6.28318531f;

// Untinted pixels are kept to colour again (a block changing colour) only for small looks; a
// large one is rasterised again in the rare case its colour changes.
constexpr long long kKeptBasePixels = 256 * 256;
// The untinted pixels kept for a small picture's sizes, at most: a block's hit pulse passes
// through a dozen (two thirds of this at full HD), a laser's pop through twenty. An icon
// breathing (a star on the level-end card, 124 KB a size at full HD) is drawn scaled past it.
constexpr size_t kMostSmallSizes = size_t{1} << 19;
// A vector picture drawn at another aspect is rasterised whole and then fitted (a thin beam of
// a wide picture): a large whole raster up to this size is kept for the next fit.
constexpr long long kKeptWholeBytes = 2 << 20;
constexpr uint32_t kWholeRaster = 16;
constexpr uint32_t kScaledSource = 32;  // a raster to stretch, at its own aspect

// Small pictures rasterise in a fraction of a millisecond: one pulsing in size gets a look per
// size it passes through, kept for its next pulse. Large ones zooming are drawn scaled.
bool Large(int width, int height) {
    return static_cast<long long>(width) * height > kKeptBasePixels;
}

bool Keep(ExactRasters& looks, const RasterKey& key, const PixelImage& base) {
    if (Large(base.width, base.height)) return false;
    looks.AddBase(key, base);
    return true;
}

// Where the untinted pixels of a look's shape are kept.
RasterKey UntintedKey(RasterKey key) {
    key.tint = 0;
    return key;
}

// Colours the base into the look and makes it: a copy of a kept base, a base not kept itself
// (the backdrop's 8 MB at full HD are not copied). `brief`: cheap to make again or of a
// passing size, it goes soon after its last use (see ExactRasters::Add).
Sprite::ExactLook Finish(ExactRasters& looks, const RasterKey& key, PixelImage base, bool kept,
                         bool brief, bool tinted) {
    // In white a look is its kept untinted pixels themselves.
    if (kept && key.tint == 0xFFFFFFFF)
        if (const auto hit = looks.AddShared(key, UntintedKey(key), brief))
            return Made(hit, tinted);
    PixelImage room = base;
    if (kept) {
        room = looks.Room(base.width, base.height);
        if (room)
            for (int y = 0; y < room.height; ++y)
                std::copy(base.Row(y), base.Row(y) + room.width, room.Row(y));
    }
    if (room) raster::Tint(room, key.tint);
    return Made(looks.Add(key, room, brief), tinted);
}

// A large picture breathing in size (a border's warning) rests at each turn: stretched that
// little (a few tenths of a hundredth), a look of a close size is as sharp as a raster.
constexpr float kNear = 0.02f;

// The look already made for the key, or its white one while the colour keeps changing (then
// the key becomes the white one, to be made), or nothing while the picture's size keeps
// changing and it `scales` (drawn scaled meanwhile), or while a look of a close size serves
// it (`near`: a large whole picture whose size changed lately, resting at a turn). False when
// the look is to be made.
bool FindLook(ExactRasters& looks, RasterKey& key, bool large, bool scales, bool near,
              Sprite::ExactLook& found) {
    if (const auto hit = looks.Find(key)) {
        found = Made(hit, true);
        return true;
    }
    RasterKey white = key;
    white.tint = 0xFFFFFFFF;
    if (key.tint != white.tint && looks.ColourAtDrawTime(key, large)) {
        if (const auto hit = looks.Find(white)) {
            found = Made(hit, false);
            return true;
        }
        key = white;
        // The white look about to be made serves every colour of the shape from now on.
        if (large) looks.ForgetOtherTints(white);
    }
    found = {};
    if (!scales) return false;
    if (looks.ScaleAtDrawTime(key, large)) return true;
    bool inWhite = false;
    return near && large && looks.SizeChangedLately(large) && looks.FindNear(key, kNear, inWhite);
}
}  // namespace

bool Sprite::DrawsExact() {
    return RenderDevice::drawsOnProcessor();
}

void Sprite::ForgetIdleLooks(float seconds) {
    // Frames at the 60 a second the looks' ages are counted in.
    ExactRasters::ForgetIdle(static_cast<int64_t>(std::lround(seconds * 60)));
}

void Sprite::ExpectColourChanges() {
    colourChanges_ = true;
    if (exact_) exact_->ExpectColourChanges();
}

ExactRasters& Sprite::exact() {
    if (!exact_) {
        exact_ = std::make_unique<ExactRasters>();
        if (colourChanges_) exact_->ExpectColourChanges();
    }
    DropIdleTexture();
    return *exact_;
}

void Sprite::DropIdleTexture() {
    // A raster drawn scaled for a while (a zoom) is not needed once its looks serve. One of
    // a couple of megabytes that came back after it went (a laser's beam thinning, each
    // round) is kept longer from then on.
    if (!texture_) return;
    const bool small = static_cast<long long>(texW_) * texH_ * 4 <= (2 << 20);
    const bool returns = small && scaledRastersDropped_ > 0;
    if (Time::frameCount - textureUsed_ > (returns ? 1800 : 180)) {
        DropTexture();
        ++scaledRastersDropped_;
    }
}

int Sprite::exactLookCount() const {
    return exact_ ? exact_->count() : 0;
}

size_t Sprite::exactLookBytes() const {
    return exact_ ? exact_->bytes() : 0;
}

size_t Sprite::pixelBytes() const {
    return exactLookBytes() + (texture_ ? static_cast<size_t>(texW_) * texH_ * 4 : 0);
}

void Sprite::CoverRaster(int width, int height, int& w, int& h) const {
    // The rasteriser keeps the picture's aspect: rasterise covering the size, then fit.
    const float scale =
        std::max(static_cast<float>(width) / width_, static_cast<float>(height) / height_);
    w = std::max(1, static_cast<int>(std::ceil(width_ * scale - 0.01f)));
    h = std::max(1, static_cast<int>(std::ceil(height_ * scale - 0.01f)));
}

PixelImage Sprite::RasteriseRoom(ExactRasters& looks, const VectorPicture& picture, int width,
                                 int height, int w, int h) {
    PixelImage room = looks.Room(w, h);
    if (!room || !picture.RasteriseInto(width, height, room)) {
        Log::Error("Cannot rasterise the picture " + name_);
        looks.Discard(room);
        return {};
    }
    ++rasterCount_;
    return room;
}

PixelImage Sprite::WholeAt(ExactRasters& looks, int width, int height) {
    PixelImage source;  // the picture at its own raster size
    bool sourceKept = false;
    if (isVector()) {
        const VectorPicture* picture = Parsed();
        if (!picture) return {};
        int coverW = 0, coverH = 0, w = 0, h = 0;
        CoverRaster(width, height, coverW, coverH);
        picture->SizeFor(coverW, coverH, w, h);
        const RasterKey wholeKey{w, h, 0, kWholeRaster, {}};
        const bool fitted = w != width || h != height;
        const bool keep =
            fitted && Large(w, h) && static_cast<long long>(w) * h * 4 <= kKeptWholeBytes;
        if (keep) source = looks.FindBase(wholeKey);
        sourceKept = static_cast<bool>(source);
        if (!source) {
            source = RasteriseRoom(looks, *picture, coverW, coverH, w, h);
            if (!source) return {};
            lastRasterWidth_ = width;
            if (keep) {
                looks.AddBase(wholeKey, source, true);
                sourceKept = true;
            }
        }
        if (!fitted) return source;
    } else {
        source = raster::ImageOf(bitmap_);
        sourceKept = true;  // the bitmap itself
    }
    if (!sourceKept)
        if (PixelImage out = looks.ShrinkInPlace(source, width, height)) return out;
    PixelImage out = looks.Room(width, height);
    if (out) raster::Stretch(source, 0, 0, source.width, source.height, out, 0, 0, width, height);
    if (!sourceKept) looks.Discard(source);
    return out;
}

Sprite::ExactLook Sprite::Exact(int width, int height, Color tint, bool mirrorX, bool mirrorY) {
    if (width <= 0 || height <= 0 || width > kMaxExact || height > kMaxExact) return {};
    ExactRasters& looks = exact();
    RasterKey key{width,
                  height,
                  TintBytes(tint),
                  (mirrorX ? kMirrorX : kWhole) | (mirrorY ? kMirrorY : kWhole),
                  {}};
    // A vector picture drawn at another aspect rasterises whole (see CoverRaster): a thin beam
    // of a wide picture costs a large raster.
    int rasterW = width, rasterH = height;
    if (isVector() && width_ > 0 && height_ > 0) CoverRaster(width, height, rasterW, rasterH);
    // Small ones are not drawn scaled: a block's hit pulse comes back with every hit, its
    // sizes are worth keeping.
    const bool large = Large(rasterW, rasterH);
    // A small one pulsing through more sizes than are worth keeping (an icon breathing through
    // forty) is drawn scaled for the sizes past those, as a large one is.
    const bool pastSizes = !large && looks.baseBytes() > kMostSmallSizes && isVector();
    const bool scales = large || pastSizes;
    if (ExactLook found; FindLook(looks, key, large, scales, true, found)) return found;
    if (large) looks.ForgetBriefUnused();
    const RasterKey baseKey = UntintedKey(key);
    PixelImage base = looks.FindBase(baseKey);
    bool kept = static_cast<bool>(base);
    if (!base) {
        base = WholeAt(looks, width, height);
        if (!base) return {};
        raster::Mirror(base, mirrorX, mirrorY);
        // A picture fitted from its kept whole raster (a thin beam at each width as it fades)
        // is cheap to fit again: no untinted copy of each width. Past the sizes worth keeping,
        // a size it rests at (a breathing icon at each turn) gets a brief look and no more.
        kept = !large && !pastSizes && Keep(looks, baseKey, base);
    }
    const bool refitted = large && !Large(width, height);
    return Finish(looks, key, base, kept, kept || refitted || pastSizes,
                  key.tint == TintBytes(tint));
}

Sprite::ExactLook Sprite::ExactNear(int width, int height, Color tint, bool mirrorX, bool mirrorY) {
    if (width <= 0 || height <= 0 || !exact_) return {};
    const RasterKey key{width,
                        height,
                        TintBytes(tint),
                        (mirrorX ? kMirrorX : kWhole) | (mirrorY ? kMirrorY : kWhole),
                        {}};
    bool white = false;
    const auto hit = exact_->FindNear(key, kNear, white);
    return hit ? Made(hit, !white) : ExactLook{};
}

Sprite::ExactLook Sprite::ScaledSource(float pixelWidth, float pixelHeight) {
    if (!isVector() || !RenderDevice::targetSurface()) return {};
    const float need = std::max(std::fabs(pixelWidth), std::fabs(pixelHeight) * aspect());
    if (!(need >= 1) || need > kMaxExact) return {};
    ExactRasters& looks = exact();
    // Up to a quarter larger: stretched down further, it would lose its fine lines.
    const int least = static_cast<int>(std::ceil(need - 0.01f));
    if (const auto hit = looks.FindWhole(kScaledSource, kWholeRaster, least, least * 5 / 4))
        return Made(hit, false);
    const VectorPicture* picture = Parsed();
    if (!picture) return {};
    // In steps, as the texture it replaces: a zoom rasterises once every few frames.
    const int step = least <= 64 ? 8 : 16;
    const int want = std::min(kMaxExact, (least + step - 1) / step * step);
    const int tall = std::max(1, static_cast<int>(std::lround(want / aspect())));
    int w = 0, h = 0;
    picture->SizeFor(want, tall, w, h);
    PixelImage room = RasteriseRoom(looks, *picture, want, tall, w, h);
    if (!room) return {};
    lastRasterWidth_ = w;
    looks.ForgetUnused(kScaledSource);
    return Made(looks.Add({w, h, 0, kScaledSource, {}}, room, false, ExactRasters::Keep::Pixels),
                false);
}

Sprite::ExactLook Sprite::ExactSliced(int width, int height, const Slices& s, Color tint) {
    if (width <= 0 || height <= 0 || width > kMaxExact || height > kMaxExact) return {};
    if (s.sourceWidth <= 0 || s.sourceHeight <= 0 || s.sourceWidth > kMaxExact ||
        s.sourceHeight > kMaxExact)
        return {};
    ExactRasters& looks = exact();
    RasterKey key{width,
                  height,
                  TintBytes(tint),
                  kSliced,
                  {s.sourceWidth, s.sourceHeight, s.left, s.right, s.top, s.bottom}};
    // A control pulsing in size (the fast-forward button) passes through a size a frame, at a
    // new slicing size too: drawn scaled meanwhile, as a large panel popping in is.
    if (ExactLook found; FindLook(looks, key, Large(width, height), true, false, found))
        return found;
    if (Large(width, height)) looks.ForgetBriefUnused();
    // Its slices are composed again for another colour (a control pressed) from the picture
    // kept at its slicing size: keeping the composed untinted pixels beside each coloured
    // look doubled every control's memory (a level-end card's buttons: a megabyte at full HD).
    // The borders come from the picture at its slicing size, the rest stretched.
    RasterKey sourceKey{s.sourceWidth, s.sourceHeight, 0, kWhole, {}};
    PixelImage source = looks.FindBase(sourceKey);
    if (!source) {
        source = WholeAt(looks, s.sourceWidth, s.sourceHeight);
        if (!source) return {};
        looks.AddBase(sourceKey, source);
    }
    const int sw = source.width, sh = source.height;
    // Source cuts: the picture's own border in its source pixels, scaled to the raster.
    const int sl = static_cast<int>(std::lround(border_.left / width_ * sw));
    const int sr = static_cast<int>(std::lround(border_.right / width_ * sw));
    const int st = static_cast<int>(std::lround(border_.top / height_ * sh));
    const int sb = static_cast<int>(std::lround(border_.bottom / height_ * sh));
    const int xs[4] = {0, sl, sw - sr, sw}, ys[4] = {0, st, sh - sb, sh};
    const int xd[4] = {0, s.left, width - s.right, width};
    const int yd[4] = {0, s.top, height - s.bottom, height};
    // The rows of the nine slices that fall in `band`, which holds rows firstRow.. .
    auto slice = [&](const PixelImage& band, int firstRow) {
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                raster::StretchRows(source, xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j],
                                    band, firstRow, xd[i], yd[j], xd[i + 1] - xd[i],
                                    yd[j + 1] - yd[j]);
    };
    // A large card is a few runs a row: made a band at a time, its whole pixels never
    // stand beside its runs.
    if (Large(width, height)) {
        const auto tinted = [&](const PixelImage& band, int firstRow) {
            slice(band, firstRow);
            raster::Tint(band, key.tint);
        };
        if (const auto hit = looks.AddAsRuns(key, width, height, tinted))
            return Made(hit, key.tint == TintBytes(tint));
    }
    PixelImage room = looks.Room(width, height);
    if (!room) return {};
    for (int y = 0; y < height; ++y) std::fill(room.Row(y), room.Row(y) + width, 0u);
    slice(room, 0);
    return Finish(looks, key, room, false, false, key.tint == TintBytes(tint));
}

Sprite::ExactLook Sprite::ExactTurned(int width, int height, float radians, Color tint,
                                      int& boxWidth, int& boxHeight) {
    if (width <= 0 || height <= 0 || width > kMaxExact || height > kMaxExact) return {};
    int step = static_cast<int>(std::lround(radians / kTau * kTurnSteps)) % kTurnSteps;
    if (step < 0) step += kTurnSteps;
    const float angle = step * kTau / kTurnSteps;
    const float c = std::fabs(std::cos(angle)), s = std::fabs(std::sin(angle));
    // Room for the sampled edge all round.
    boxWidth = static_cast<int>(std::ceil(width * c + height * s)) + 2;
    boxHeight = static_cast<int>(std::ceil(width * s + height * c)) + 2;
    ExactRasters& looks = exact();
    RasterKey key{boxWidth, boxHeight, TintBytes(tint), kTurned, {width, height, step}};
    if (ExactLook found; FindLook(looks, key, false, false, false, found)) return found;
    RasterKey sourceKey{width, height, 0, kWhole, {}};
    PixelImage source = looks.FindBase(sourceKey);
    if (!source) {
        source = WholeAt(looks, width, height);
        if (!source) return {};
        looks.AddBase(sourceKey, source);
    }
    // Turned straight into the look's own memory: a volley makes one every few frames.
    PixelImage turned = looks.Room(boxWidth, boxHeight);
    if (!turned) return {};
    raster::Rotate(source, angle, turned);
    raster::Tint(turned, key.tint);
    return Made(looks.Add(key, turned, true, ExactRasters::Keep::Rows),
                key.tint == TintBytes(tint));
}

}  // namespace engine
