#pragma once
#include <SDL.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/PixelBlend.h"

namespace engine {

struct PixelSpan;

// A colour as the renderer gets it: bytes, rounded.
SDL_Color ColorBytes(Color c);

// Collects textured, tinted triangles and sends each run that shares a texture (and clip) to
// the renderer in one geometry call. Buffers are kept between frames, so steady drawing
// allocates nothing. Coordinates are renderer pixels (top-left origin of the viewport).
class SpriteBatch {
  public:
    // `target`: the renderer's own pixels when the batch may write them directly (see
    // RenderDevice::targetSurface), else nullptr.
    void Begin(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
    void End();  // flushes and resets the clip

    // Corners in order: top-left, top-right, bottom-right, bottom-left (as seen on screen).
    // uv0 is the top-left texture coordinate, uv1 the bottom-right.
    void Quad(SDL_Texture* texture, Vec2 tl, Vec2 tr, Vec2 br, Vec2 bl, Vec2 uv0, Vec2 uv1,
              Color color);
    // Axis-aligned shortcut.
    void Rect(SDL_Texture* texture, float x0, float y0, float x1, float y1, Vec2 uv0, Vec2 uv1,
              Color color);
    // Copies the `from` part of a look's pixels, unscaled and uncoloured, onto the frame with
    // its top-left at (x, y), in order with everything queued before it: blended, or as rows
    // when it is opaque. The same bytes SDL's copy gives, several pixels at a time and through
    // the caches. False when the frame cannot be written directly: the caller queues a quad.
    bool CopyPixels(const PixelView& look, const SDL_Rect& from, int x, int y);
    // The same with a colour multiplied in at draw time (a fade, a spark): copied when it is
    // opaque white, else through DrawScaled at one to one, which gives SDL's bytes there.
    bool CopyPixels(const PixelView& look, const SDL_Rect& from, int x, int y, Color color);
    // Stretches a picture's pixels over the rectangle from `a` to `b` (corners as drawn; `a`
    // right of or below `b` mirrors it) with the colour multiplied in, for pictures whose size
    // or colour keeps changing; false when the frame cannot be written directly.
    bool DrawScaled(const PixelView& picture, Vec2 a, Vec2 b, Color color);
    // The same for a look kept as the parts that hold something (see PixelSpan), from `a` at
    // the top left to `b`: each part stretched where it lands in the whole, the clear rest
    // skipped. Where two parts meet, each holds its own edge, as a picture's edge is held.
    bool DrawScaledParts(const PixelView& look, const PixelSpan* spans, int count, Vec2 a, Vec2 b,
                         Color color);
    // Fills the rectangle from `a` to `b` (whole pixels) with the colour blended over what is
    // there, the bytes of SDL's fill of a plain quad; false when the frame cannot be written
    // directly.
    bool FillPixels(Vec2 a, Vec2 b, Color color);
    // True when this frame's pixels are written by the batch (CopyPixels and DrawScaled work).
    bool writesPixels() const { return target_ != nullptr; }
    // The frame's opening copies (an opaque backdrop and the unchanging pictures on it) are
    // composed once they come the same two frames running, and then copied as one: true when
    // this frame's came from that composition (tests).
    bool openingComposed() const { return composedUsed_; }
    // The composition keeps only the pixels where it differs from the backdrop, the run's
    // first copy: their count (tests).
    size_t composedPixels() const { return diffPixels_.size(); }
    // Fills the rectangle with the colour before anything else is drawn, unless the first
    // quad overwrites all of it (an opaque picture drawn without blending): on the processor
    // a fill is a pass over every pixel.
    void Backdrop(const SDL_Rect& rect, Color color);
    // Restricts what follows to a rectangle (nullptr: no clip); flushes when it changes.
    void SetClip(const SDL_Rect* clip);
    void Flush();
    // Draws what the batch holds back. It writes a frame's pixels in bands of rows, each band
    // with every drawing on it while its rows stay in the cache (and bands on helper threads),
    // at the end, before SDL draws, or before the frame is read.
    void DrawHeld();
    // Bands of the last frame left as the frame before left them: the same drawings again
    // (tests).
    int bandsKept() const { return bandsKept_; }
    // To be called when the frame's pixels are written other than through a batch (a window's
    // own fill): a band is left as it was only while the frame holds what its batch drew there.
    static void FrameWrittenElsewhere() { ++writtenElsewhere_; }
    // To be called (on the drawing thread) before pixels a held drawing may copy from are
    // freed or changed: the batch drawing now, if any, draws what it holds first. Looks of the
    // engine's rasters and pictures' own pixels stay while a frame is drawn; pixels that may
    // change (id 0, not steady) are copied when the copy is asked for.
    static void BeforePixelsChange();

    int drawCalls() const { return drawCalls_; }
    int quads() const { return quads_; }
    void ResetStats() { drawCalls_ = quads_ = 0; }

  private:
    struct Copy {
        PixelView look;
        SDL_Rect from;
        int x, y;
        uint32_t tint = 0xFFFFFFFF;  // a colour applied as it is copied (ARGB bytes)
        bool operator==(const Copy& o) const {
            return look.id == o.look.id && from.x == o.from.x && from.y == o.from.y &&
                   from.w == o.from.w && from.h == o.from.h && x == o.x && y == o.y &&
                   tint == o.tint;
        }
    };
    // A copy in order with the frame's opening run (composed once it repeats) or drawn now.
    void AddCopy(const Copy& copy);
    void DrawCopy(const Copy& c);
    // Ends the opening run of copies (something else is drawn): draws what was held back, or
    // the composition when the run was the composed one, and composes a run that repeats.
    void CloseOpening();
    bool OpensFrame(const PixelView& look, const SDL_Rect& from, int x, int y) const;
    // Keeps what the run drew over its first copy in the area (target pixels).
    void Compose(const SDL_Rect& area);
    // Puts the composition of this frame's run (its area, composedArea_, is this frame's
    // draw area while the run is held), whose first copy gives the pixels under it, in the
    // frame, in order with what is drawn after it.
    void CopyComposed();
    void ComposedRow(int y, uint32_t* row) const;  // row y of the area, into `row`
    // A run's first copy's pixels under row y of the area; a look kept as runs is read into
    // `room` (area.w pixels).
    const uint32_t* GroundRow(const Copy& ground, const SDL_Rect& area, int y,
                              uint32_t* room) const;
    // Where row y of the area lies in a run's first copy's pixels.
    void GroundAt(const Copy& ground, const SDL_Rect& area, int y, int& sx, int& sy) const;
    // An opaque copy laying whole pixels over all of r (viewport pixels).
    static bool CopyCovers(const PixelView& look, const SDL_Rect& from, int x, int y,
                           const SDL_Rect& r);
    void FillBackdrop();
    // Where drawing lands on the target, in its pixels; false when nowhere.
    bool DrawArea(SDL_Rect& area) const;
    bool Covers(SDL_Texture* texture, Vec2 tl, Vec2 tr, Vec2 br, Vec2 bl, SDL_Color c) const;
    // Where a stretch from `a` to `b` lands, in target pixels, whole (the edges rounded) and
    // clipped; false when nothing of it is drawn. Runs what is queued before it.
    struct Stretch {
        int x0, x1, y0, y1;      // the whole rectangle
        int cx0, cx1, cy0, cy1;  // the part drawn
        uint32_t tint;
    };
    bool BeginStretch(Vec2 a, Vec2 b, Color color, Stretch& s);

    // A drawing on the frame's pixels, held until DrawHeld: everything is worked out when it
    // is asked for (clipped to whole target rows and columns), so a band draws its rows of it.
    struct Held {
        enum class Kind : uint8_t { kCopy, kFill, kStretch, kFillOver, kComposed };
        Held(Kind kind, int x, int y, int w, int h) : kind(kind), x(x), y(y), w(w), h(h) {}
        Held(Kind kind, const SDL_Rect& r) : Held(kind, r.x, r.y, r.w, r.h) {}
        Kind kind = Kind::kCopy;
        int x = 0, y = 0, w = 0, h = 0;  // where on the target
        PixelView look;                  // what a copy or a stretch takes its pixels from
        // A copy: where in the look; a stretch: where its steps (16.16, w of them across,
        // h down) start in steps_.
        size_t sx = 0, sy = 0;
        uint32_t colour = 0;  // a tint (ARGB), or a fill's pixel
        long kept = -1;       // pixels that may change, copied into keptPixels_ there
    };
    void Hold(const Held& held);
    uint64_t Digest(const Held& held);  // names the drawing's pixels, for bandDigest_
    void DrawBand(int band);                                // all that is held on it
    void DrawRows(const Held& held, int y0, int y1) const;  // its target rows y0..y1

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;
    SDL_Rect viewport_{};
    bool queued_ = false;  // SDL holds commands not yet run on the target
    bool backdropPending_ = false;
    SDL_Rect backdrop_{};
    SDL_Color backdropColor_{};
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Rect clip_{};
    bool clipped_ = false;
    bool translucent_ = false;  // the run holds a colour with alpha below one
    int drawCalls_ = 0;
    int quads_ = 0;

    std::vector<int> stepsX_, stepsY_;  // kept: a stretch a frame allocates nothing
    std::vector<uint32_t> row_;         // a row of a look kept as runs
    // What is held back, in order, and for each band of rows what lies on it.
    std::vector<Held> held_;
    std::vector<std::vector<uint32_t>> bands_;
    std::vector<int> steps_;
    std::vector<uint32_t> keptPixels_;
    long long heldPixels_ = 0;  // the area held: small frames draw on this thread alone
    static SpriteBatch* drawing_;
    // A band whose drawings, in order, are those of the last frame is left as it is (an
    // aiming frame changes a few bands, a pause panel none): a digest of each band's drawings
    // this frame and the last, good while nothing else has drawn on the frame since.
    struct Target {
        const void* pixels = nullptr;
        int w = 0, h = 0, pitch = 0, sizeVersion = 0;
        long long elsewhere = 0;
        SDL_Rect viewport{};
        bool operator==(const Target& o) const {
            return pixels == o.pixels && w == o.w && h == o.h && pitch == o.pitch &&
                   sizeVersion == o.sizeVersion && elsewhere == o.elsewhere &&
                   SDL_RectEquals(&viewport, &o.viewport);
        }
    };
    Target Now() const;
    std::vector<uint64_t> bandDigest_, lastDigest_;
    std::vector<uint8_t> keep_;  // per band, this frame: left as it is
    Target lastTarget_;
    bool lastHolds_ = false;   // lastDigest_ describes what the frame holds
    bool drawnEarly_ = false;  // this frame drew on the frame before its end, or SDL did
    bool ending_ = false;
    uint64_t compositions_ = 0;  // a composition's name (there is one composition at a time)
    uint64_t unnamed_ = 0;       // names for pixels that cannot be named: never the same again
    int bandsKept_ = 0;
    static long long writtenElsewhere_;
    // The batch that last drew a frame on each of the last few frames' pixels: another batch
    // drawing there in between is something else drawing on it.
    struct Drawer {
        const void* pixels = nullptr;
        const SpriteBatch* batch = nullptr;
    };
    static Drawer lastDrawers_[4];
    static const SpriteBatch*& LastDrawer(const void* pixels);
    bool opening_ = false;              // every drawing so far this frame was an engine copy
    bool holding_ = false;              // the copies so far match the composed run: not drawn yet
    std::vector<Copy> run_, lastRun_;
    std::vector<Copy> composedRun_;
    // The composed run's pixels where they differ from its first copy: runs of them in each
    // row of the area (rows y to y + 1 hold diffSpans_ from diffRows_[y] to diffRows_[y + 1]).
    // A full frame of pixels would double what the backdrop already takes.
    struct DiffSpan {
        int x, n;
    };
    std::vector<size_t> diffRows_;
    std::vector<DiffSpan> diffSpans_;
    std::vector<uint32_t> diffPixels_;
    std::vector<size_t> diffStarts_;  // where each row's pixels start in diffPixels_ (h + 1)
    SDL_Rect composedArea_{};
    bool composedUsed_ = false;
    // The composed run's first copy, while the composition goes into the frame (looks live
    // all frame).
    Copy ground_{};
};

}  // namespace engine
