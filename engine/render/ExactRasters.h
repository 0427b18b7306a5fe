#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/PixelBlend.h"

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// One look of a picture: an exact pixel size, a colour multiplied in and a variant (how the
// picture was laid out into that size: whole, mirrored, nine-sliced...).
struct RasterKey {
    int width = 0, height = 0;
    uint32_t tint = 0xFFFFFFFF;  // ARGB bytes multiplied into every pixel
    uint32_t variant = 0;        // the drawing's own code for the layout
    int layout[6] = {};          // and its measures
    bool operator==(const RasterKey& o) const {
        if (width != o.width || height != o.height || tint != o.tint || variant != o.variant)
            return false;
        for (int i = 0; i < 6; ++i)
            if (layout[i] != o.layout[i]) return false;
        return true;
    }
};

struct RasterKeyHash {
    size_t operator()(const RasterKey& k) const;
};

// A part of a look worth copying, in its pixels: large looks that are mostly clear (a frame,
// a glow) are copied as the parts that hold something. Where the engine copies the looks
// itself such a look keeps only these parts: each has its own rows (w words apart) and id.
struct PixelSpan {
    int x = 0, y = 0, w = 0, h = 0;
    const uint32_t* pixels = nullptr;  // nullptr: the look's own pixels at (x, y)
    uint64_t id = 0;
    // The part's pixels as a picture (when it has its own); `opaque` as the look's.
    PixelView View(bool opaque) const { return {pixels, w, w, h, opaque, id}; }
};
using PixelSpans = std::vector<PixelSpan>;

// The looks of one picture made for a renderer that draws on the processor. SDL's software
// blitter is quick only when it copies unscaled, unmodulated pixels of the target's format,
// so such renderers get each look prepared once and then copied as it is. Where the engine
// writes the frame itself the looks are its own pixels, from the shared PixelPool (a volley
// makes a streak look every few frames, and drops as many); elsewhere they are textures.
// Looks not used for a while are dropped; a picture whose colour keeps changing (a fade
// through colours) makes so many looks that it is drawn with the colour applied at draw time
// instead. A window size change drops them all: every drawn size changes with it.
class ExactRasters {
  public:
    ExactRasters();
    ~ExactRasters();
    ExactRasters(const ExactRasters&) = delete;
    ExactRasters& operator=(const ExactRasters&) = delete;

    struct Hit {
        SDL_Texture* texture = nullptr;    // a look SDL draws
        PixelView pixels;                  // or one the engine copies itself (no rows, pitch
                                           // 0, when kept as its spans or its runs)
        const PixelSpan* spans = nullptr;  // the parts to copy; nullptr: all of it
        int spanCount = 0;
        explicit operator bool() const { return texture || pixels; }
    };
    // That look, or nothing when it is not made yet.
    Hit Find(const RasterKey& key);
    // A look of the key's layout whose size is within `most` (a fraction) of the key's each
    // way, in the key's colour or else in white (`white` tells which), one kept for long
    // rather than a brief one, the nearest in size:
    // drawn stretched while the picture's size keeps changing (a border breathing), it needs
    // no raster of its own. Only looks the engine copies itself, held as pixels or parts.
    Hit FindNear(const RasterKey& key, float most, bool& white);
    // The smallest look of that variant, or base of the other, from `least` to `most` pixels
    // wide (the picture rasterised whole, at its own aspect): a source to stretch over a size
    // that keeps changing. Its pixels as a look's.
    Hit FindWhole(uint32_t lookVariant, uint32_t baseVariant, int least, int most);
    // Drops the looks of that variant not used this frame: a zoom's rasters, each superseded
    // by the next one.
    void ForgetUnused(uint32_t variant);
    // Drops the brief looks not used this frame: a large picture about to make the look it
    // settled at (a card that flew in) needs its passing sizes' no longer, and would otherwise
    // hold them beside the new one's room.
    void ForgetBriefUnused();
    // Drops the looks of the key's shape in other colours not used this frame: once a costly
    // picture is coloured at draw time from its look in white (a border pulsing red), its
    // tinted ones are superseded.
    void ForgetOtherTints(const RasterKey& key);
    // Room for a look's ARGB8888 pixels (rows `width` words apart) from the shared pool, to
    // fill and hand to Add; nullptr pixels when out of memory.
    PixelImage Room(int width, int height);
    void Discard(PixelImage& room);  // a room not used after all
    // The room's picture stretched down to a size no larger each way, in the room's own
    // block when that block serves the smaller size too (taking the room); nullptr pixels
    // when it does not. A large picture fitted a pixel or so smaller then needs no second
    // room of its size beside it.
    PixelImage ShrinkInPlace(PixelImage& room, int width, int height);
    // Makes the look from the room's pixels, taking the room. Looks with no translucent pixel
    // are marked opaque (copied as rows, not blended).
    // `brief`: a look cheap to make again that comes in many variants (a streak at each
    // angle, a copy of a kept base in a passing colour) goes half a second after its last use,
    // so they do not pile up.
    // `keep`: how else than its pixels the look may be kept where the engine copies it.
    enum class Keep {
        Runs,    // a large look of few colours a row, as its runs
        Pixels,  // a look to stretch is read pixel by pixel: its pixels only
        Rows,    // a turned thin picture (a streak), mostly clear: each band of rows' drawn part
    };
    Hit Add(const RasterKey& key, PixelImage& room, bool brief = false, Keep keep = Keep::Runs);
    // A large look made a band of rows at a time straight into its runs, where the engine
    // writes the frame (a panel's card: its whole pixels would stand beside its runs for a
    // frame). `draw(band, firstRow)` fills the cleared band with the look's rows from firstRow
    // on. An empty hit, nothing kept, when the look is better kept as pixels or parts, as Add
    // would keep it: then it is to be made whole.
    Hit AddAsRuns(const RasterKey& key, int width, int height,
                  const std::function<void(const PixelImage& band, int firstRow)>& draw);
    // Makes the look of `key` from the untinted pixels kept for `baseKey` as they are, without
    // a copy (a look in white: a laser's icon popping, drawn at each size it passes): it goes
    // with them. Nothing when they are not kept, or the frame is not the engine's to write.
    Hit AddShared(const RasterKey& key, const RasterKey& baseKey, bool brief);
    // The untinted pixels of a variant at a size, kept to tint again without rasterising
    // (nullptr pixels when there are none).
    PixelImage FindBase(const RasterKey& key);
    // Keeps a room's pixels as that base: the looks own them from then on. `costly`: rasterising it
    // again would cost more than keeping it for longer than a large look is kept (a thin beam's
    // whole raster).
    void AddBase(const RasterKey& key, const PixelImage& room, bool costly = false);
    // Called when a look is missing: true when it should be made in white and coloured at
    // draw time, because the picture's colour keeps changing (new colours for shapes already
    // made, many within a second) so each look would serve a frame or two.
    // `costly`: the look would be rasterised again (no untinted pixels kept for it).
    bool ColourAtDrawTime(const RasterKey& missing, bool costly = false);
    // From now on a costly look is made in white and coloured at draw time, whatever colours
    // came before (the picture says its colour will change).
    void ExpectColourChanges() { colourChanges_ = true; }
    // Called when a look is missing: true while the picture's drawn size keeps changing (a
    // panel popping in, a button pulsing), when it is better drawn scaled from a shared
    // raster until it settles. Large and small looks are watched apart: a small button
    // pulsing must not keep a large panel of the same picture drawn scaled.
    bool ScaleAtDrawTime(const RasterKey& missing, bool large);
    // A new size was asked for in the last two seconds (of large looks or of small ones).
    bool SizeChangedLately(bool large) const;
    void Clear();
    // Drops the looks gone stale of every picture, drawn this frame or not: a picture no
    // longer drawn (a laser's beam between rounds) would otherwise keep them.
    static void SweepAll();
    // Drops every picture's looks not used for `frames` frames, their kept pixels too: a scene
    // done with some of its pictures for a while (a level's board under its end panel: its
    // beams, streaks and pulses) gives their memory back now rather than as they go stale.
    static void ForgetIdle(int64_t frames);
    int count() const { return static_cast<int>(live_); }
    size_t baseBytes() const { return baseBytes_; }
    size_t bytes() const { return bytes_; }

  private:
    struct Look {
        RasterKey key;
        size_t hash = 0;
        bool isBase = false;
        bool used = false;
        SDL_Texture* texture = nullptr;
        int renderer = -1;
        PixelImage own;              // pixels from the pool
        bool keepLong = false;       // stays as long as a small look
        bool brief = false;          // goes half a second after its last use
        // From the pool too, `spanWords` words: with its parts' pixels after them when it keeps
        // only those (its `own` is then empty).
        PixelSpan* spans = nullptr;
        int spanCount = 0;
        size_t spanWords = 0;
        PixelView pixels;
        int64_t lastUse = 0;
        int64_t made = 0;
        size_t bytes = 0;
        long base = -1;  // the slot of the base whose pixels it shows, or -1: its own
    };
    void DropStale();
    // Finds the parts worth copying in the look's pixels (`room`) and stores the look; a look
    // that owns them keeps only those parts, or its runs.
    Hit Insert(Look& look, const RasterKey& key, const PixelImage& room, bool brief, Keep keep);
    Hit Store(Look& look, const RasterKey& key, bool brief);
    // Keeps only the spans' pixels of an own look (a frame round the board is mostly clear),
    // with the spans; when there is no memory for them, the whole look.
    void KeepSpansOnly(Look& look, const PixelImage& room, const PixelSpans& spans);
    // Keeps a large own look as runs of one colour (see PixelView::runs) when its rows are few
    // of them: a backdrop's gradient is 8 MB of pixels at full HD, 0.3 MB of runs; a panel
    // card, see-through at its rounded edges only, 3.6 MB of pixels.
    void KeepRunsOnly(Look& look);
    void ForgetOtherWindowSizes();
    // Drops the looks (not bases) not used this frame that `drop` picks.
    template <typename Drop>
    void ForgetUnusedLooks(Drop drop);
    void Release(Look& look);
    void Forget(size_t slot);  // releases the look there and frees its slot
    size_t NewSlot();
    // An index over the slots by key, open addressed so adding a look allocates nothing.
    long FindSlot(const RasterKey& key, bool isBase) const;
    void Index(size_t slot);
    void Unindex(size_t slot);
    void Reindex();

    // The frames of the last N changes seen: changing steadily while the oldest is recent.
    template <int N>
    struct Changes {
        int64_t frames[N] = {};
        int next = 0;
        void Note(int64_t frame) {
            frames[next] = frame;
            next = (next + 1) % N;
        }
        int64_t last() const { return frames[(next + N - 1) % N]; }
        bool AllWithin(int64_t now, int64_t window) const {
            return frames[next] > 0 && now - frames[next] < window;  // only once N came
        }
    };

    // Slots of looks and bases, reused once freed; a volley of streaks uses hundreds.
    std::vector<Look> looks_;
    std::vector<size_t> free_;
    size_t live_ = 0;
    std::vector<long> index_;  // slot + 1, or 0 for none; a power of two long
    Changes<16> recoloured_;  // new colours asked for
    uint32_t lastMissTint_ = 0xFFFFFFFF;
    // A costly picture once coloured at draw time (a border's warning) has a colour that
    // changes: its looks of new sizes are made in white from then on, not first in the colour
    // of the moment and again in white a frame later.
    bool colourChanges_ = false;
    // Frames in which a new size was asked for, of large looks and of small ones apart.
    struct SizeMisses {
        Changes<2> frames;
        int width = 0, height = 0;
        int64_t window = 0;  // two new sizes this close together: a churn
        // A churn whose sizes went back (a breathing, not a picture flying in and settling)
        // lasts until no new size came for this long.
        int64_t settleFrames = 0;
        bool churning = false;
        int64_t lastAsked = 0;
        int direction = 0;    // of the last new size: growing 1, shrinking -1
        bool turned = false;  // the sizes went back since they began to come
        // `began`: the churn starts with this miss (the misses before it came apart).
        bool Churning(const RasterKey& missing, bool& began);
    };
    // Two new sizes within a sixth of a second are a tween. A large picture breathing in size
    // (a border's warning) rests a few frames at each turn, where each rest would cost a look
    // made and dropped and a frame late: its window is a quarter, to hold the churn through
    // the first turn, where its sizes slow, and it settles only after half a second.
    SizeMisses largeMisses_{{}, 0, 0, 15, 30}, smallMisses_{{}, 0, 0, 10, 0};
    // Looks made just before a churn was seen are of passing sizes (the first steps of a
    // zoom or a pulse): they go soon after their last use, as brief ones.
    void Passing(int64_t since);
    size_t bytes_ = 0;
    size_t baseBytes_ = 0;   // of the bases among them
    int windowSize_ = -1;    // the window size version the looks were made for
    int64_t lastSweep_ = 0;  // frame of the last sweep for stale looks
};

// Pixel work on ARGB8888 pixels for those looks.
namespace raster {
PixelImage ImageOf(SDL_Surface* surface);
// Multiplies each pixel by the tint's ARGB bytes, as SDL's own colour and alpha modulation do.
void Tint(const PixelImage& image, uint32_t tintArgb);
void Tint(SDL_Surface* surface, const SDL_Rect& area, uint32_t tintArgb);
// The picture turned by that angle (radians, clockwise on screen) about its centre into the
// middle of dst, sampled bilinearly (colours weighted by their alpha).
void Rotate(const PixelImage& src, float radians, const PixelImage& dst);
// A source rectangle into a destination rectangle, stretched as SDL's linear stretch does it
// (the very bytes), or copied when the sizes match; no blending.
void Stretch(const PixelImage& src, int sx, int sy, int sw, int sh, const PixelImage& dst, int dx,
             int dy, int dw, int dh);
// The same, of a destination that `band` holds only rows firstRow.. of: the rows of the
// stretch that fall there, the very bytes of the whole stretch's.
void StretchRows(const PixelImage& src, int sx, int sy, int sw, int sh, const PixelImage& band,
                 int firstRow, int dx, int dy, int dw, int dh);
void Mirror(const PixelImage& image, bool horizontal, bool vertical);
bool Opaque(const PixelImage& image);
// How the picture is kept as runs of one colour in each row (PixelView::runs): the words it
// takes, and the runs of each band of rows it is counted and written in.
struct RunLayout {
    static constexpr int kMostBands = 8;
    size_t words = 0;
    int bands = 1;
    size_t bandRuns[kMostBands] = {};
};
RunLayout LayOutRuns(const PixelImage& image);
// Its runs, `layout.words` of them, written into `out`.
void WriteRuns(const PixelImage& image, const RunLayout& layout, uint32_t* out);
// The parts of a large, mostly clear picture that hold anything, as few rectangles of whole
// tiles, into `out`; false when copying it whole costs about the same.
bool Spans(const PixelImage& image, PixelSpans& out);
// The parts of a small picture that hold anything, as bands of rows each cut to the columns
// its rows draw (a streak turned across its box leaves three quarters of it clear), into
// `out`; false when they would keep more than half its pixels.
bool RowSpans(const PixelImage& image, PixelSpans& out);
}  // namespace raster

}  // namespace engine
