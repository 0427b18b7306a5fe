#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/render/ExactRasters.h"
#include "engine/render/PixelBlend.h"
#include "engine/render/SpriteBatch.h"

using namespace engine;

namespace {
// Source pixels mixing the three kinds the blend treats apart: clear, opaque, in between.
std::vector<uint32_t> MixedPixels(int count, std::mt19937& rng) {
    std::vector<uint32_t> px(count);
    for (uint32_t& p : px) {
        const uint32_t rgb = rng() & 0xFFFFFF;
        switch (rng() % 4) {
            case 0:
                p = rgb;
                break;  // clear (colour left in it)
            case 1:
                p = 0xFF000000u | rgb;
                break;  // opaque
            default:
                p = (rng() % 254 + 1) << 24 | rgb;
        }
    }
    return px;
}

SDL_Surface* Frame(int w, int h, std::mt19937& rng) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int i = 0; i < h * (s->pitch / 4); ++i) px[i] = rng();
    return s;
}

SDL_Surface* Copy(SDL_Surface* s) {
    return SDL_ConvertSurfaceFormat(s, s->format->format, 0);
}

// Two copies of one random frame, each with a software renderer drawing into it.
struct TwoFrames {
    SDL_Surface* ours;
    SDL_Surface* theirs;
    SDL_Renderer* ro;
    SDL_Renderer* rt;
    TwoFrames(int w, int h, std::mt19937& rng)
        : ours(Frame(w, h, rng)),
          theirs(Copy(ours)),
          ro(SDL_CreateSoftwareRenderer(ours)),
          rt(SDL_CreateSoftwareRenderer(theirs)) {}
    ~TwoFrames() {
        SDL_DestroyRenderer(ro);
        SDL_DestroyRenderer(rt);
        SDL_FreeSurface(ours);
        SDL_FreeSurface(theirs);
    }
    TwoFrames(const TwoFrames&) = delete;
    TwoFrames& operator=(const TwoFrames&) = delete;
};

// Differences in red, green and blue (the top byte of a frame's word is unused).
int Differences(SDL_Surface* a, SDL_Surface* b) {
    int n = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const auto pa = static_cast<uint32_t*>(a->pixels)[y * (a->pitch / 4) + x];
            const auto pb = static_cast<uint32_t*>(b->pixels)[y * (b->pitch / 4) + x];
            if ((pa ^ pb) & 0xFFFFFF) ++n;
        }
    return n;
}
}  // namespace

// The engine's blend gives SDL's own bytes for every kind of pixel, at every width (the
// several-at-a-time body and the last few pixels of a row), in the processor's wider lanes
// where it has them and in the narrower ones.
TEST(OwnCopyTest, BlendingGivesSdlsBytes) {
    std::mt19937 rng(7);
    for (bool wide : {true, false}) {
        SCOPED_TRACE(blend::UseWideLanes(wide) ? "wide lanes" : "narrow lanes");
        for (int w = 1; w <= 21; ++w) {
            SCOPED_TRACE(w);
            const int h = 3;
            std::vector<uint32_t> src = MixedPixels(w * h, rng);
            SDL_Surface* look = SDL_CreateRGBSurfaceWithFormatFrom(src.data(), w, h, 32, w * 4,
                                                                   SDL_PIXELFORMAT_ARGB8888);
            SDL_SetSurfaceBlendMode(look, SDL_BLENDMODE_BLEND);
            SDL_Surface* ours = Frame(w + 2, h, rng);
            SDL_Surface* theirs = Copy(ours);
            SDL_Rect at{1, 0, w, h};
            ASSERT_EQ(SDL_BlitSurface(look, nullptr, theirs, &at), 0);
            blend::Over(src.data(), w, static_cast<uint32_t*>(ours->pixels) + 1, ours->pitch / 4, w,
                        h);
            EXPECT_EQ(Differences(ours, theirs), 0);
            SDL_FreeSurface(look);
            SDL_FreeSurface(ours);
            SDL_FreeSurface(theirs);
        }
    }
    blend::UseWideLanes(true);
}

namespace {
void StretchBothWays() {
    std::mt19937 rng(5);
    constexpr int kW = 19, kH = 9;
    const std::vector<uint32_t> px = MixedPixels(kW * kH, rng);
    const PixelView picture{px.data(), kW, kW, kH, false};
    struct Case {
        int span, spanY;  // destination size: kW, kH at one to one
        bool mirrored;
        uint32_t tint;
    };
    const Case cases[] = {
        {kW, kH, false, 0xFFFFFFFF},      // one to one, whole pixels
        {kW, kH, false, 0x80FF8040},      // one to one, coloured and see-through
        {kW, kH, true, 0xC0FFFFFF},       // mirrored one to one: whole pixels, not in order
        {kW - 5, kH, false, 0xFFFFFFFF},  // shrunk across only
        {31, 17, false, 0xFFFFFFFF},      // enlarged
        {31, 17, true, 0xC0FFFFFF},       // mirrored, see-through
        {23, 7, false, 0xFF20C0FF},       // coloured
        {13, 13, true, 0x01FFFFFF},       // all but clear
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.span << "x" << c.spanY << " tint " << std::hex << c.tint);
        std::vector<int> xs(c.span), ys(c.spanY);
        blend::StretchSteps(kW, c.span, 0, c.span, c.mirrored, xs.data());
        blend::StretchSteps(kH, c.spanY, 0, c.spanY, false, ys.data());
        std::vector<uint32_t> ground(static_cast<size_t>(c.span) * c.spanY);
        for (uint32_t& p : ground) p = rng();
        std::vector<uint32_t> together = ground, alone = ground;
        blend::StretchedOver(picture, xs.data(), c.span, ys.data(), c.spanY, c.tint,
                             together.data(), c.span);
        for (int x = 0; x < c.span; ++x)
            blend::StretchedOver(picture, xs.data() + x, 1, ys.data(), c.spanY, c.tint,
                                 alone.data() + x, c.span);
        int differing = 0;
        for (size_t i = 0; i < ground.size(); ++i) differing += together[i] != alone[i];
        EXPECT_EQ(differing, 0);
    }
}
}  // namespace

// A stretch blended several pixels at a time gives the bytes of the same stretch blended a
// column at a time (the one-by-one path the comparisons with SDL check), in every direction,
// tint and sampling, up to the picture's right edge where the neighbour is held; in the
// processor's wider lanes where it has them and in the narrower ones.
TEST(OwnCopyTest, StretchingSeveralPixelsAtATimeGivesTheOneByOneBytes) {
    for (bool wide : {true, false}) {
        SCOPED_TRACE(blend::UseWideLanes(wide) ? "wide lanes" : "narrow lanes");
        StretchBothWays();
    }
    blend::UseWideLanes(true);
}
// A copy coloured as it is made gives the bytes of its picture stretched at one to one in that
// colour (the coloured copy that SDL's bytes are checked against), past the frame's edges too.
TEST(OwnCopyTest, AColouredCopyIsItsPictureStretchedAtOneToOne) {
    std::mt19937 rng(9);
    const std::vector<uint32_t> px = MixedPixels(20 * 14, rng);
    const PixelView look{px.data(), 20, 20, 14, false, 4};
    const SDL_Point places[] = {{10, 8}, {-6, 3}, {50, 40}};
    for (const SDL_Point at : places) {
        SCOPED_TRACE(at.x);
        TwoFrames f(64, 48, rng);
        SpriteBatch copied, stretched;
        copied.Begin(f.ro, f.ours);
        stretched.Begin(f.rt, f.theirs);
        const Color colour{0.3f, 1, 0.6f, 0.8f};
        copied.CopyPixels(look, {2, 1, 16, 12}, at.x, at.y, colour);
        const Vec2 a{static_cast<float>(at.x), static_cast<float>(at.y)};
        stretched.DrawScaled(look.Part(2, 1, 16, 12), a, a + Vec2{16, 12}, colour);
        copied.End();
        stretched.End();
        EXPECT_EQ(Differences(f.ours, f.theirs), 0);
    }
}

// A plain rectangle filled by the engine (a panel's dim) gives the bytes of SDL's fill of the
// same plain quad: see-through, opaque, nearly clear, past the viewport's corner, clipped.
TEST(OwnCopyTest, APlainFillGivesTheRenderersBytes) {
    struct Case {
        float x0, y0, x1, y1;
        Color color;
        bool clip;
    };
    const Case cases[] = {
        {0, 0, 88, 66, {0, 0, 0, 0.55f}, false},           // a dim over everything
        {10, 8, 50, 30, {0.2f, 0.9f, 0.4f, 1}, false},     // opaque
        {3, 40, 80, 61, {1, 0.5f, 0.25f, 0.7f}, true},     // coloured, clipped
        {-20, -10, 30, 25, {1, 1, 1, 1.0f / 255}, false},  // nearly clear, past the corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x0);
        std::mt19937 rng(3);
        TwoFrames f(96, 72, rng);
        const SDL_Rect viewport{4, 2, 88, 66}, clip{6, 44, 40, 12};
        SDL_RenderSetViewport(f.ro, &viewport);
        SDL_RenderSetViewport(f.rt, &viewport);
        SpriteBatch ours, theirs;
        ours.Begin(f.ro, f.ours);
        theirs.Begin(f.rt);
        if (c.clip) {
            ours.SetClip(&clip);
            theirs.SetClip(&clip);
        }
        EXPECT_TRUE(ours.FillPixels({c.x0, c.y0}, {c.x1, c.y1}, c.color));
        theirs.Rect(nullptr, c.x0, c.y0, c.x1, c.y1, {0, 0}, {1, 1}, c.color);
        ours.End();
        theirs.End();
        SDL_RenderFlush(f.ro);
        SDL_RenderFlush(f.rt);
        EXPECT_EQ(Differences(f.ours, f.theirs), 0);
    }
}

// Copies written straight into the frame land where SDL's renderer puts them: inside the
// viewport and the clip, cut at the frame's edges, opaque ones as they are, in order with
// what SDL still has queued, and the background fill likewise.
TEST(OwnCopyTest, CopiesMatchTheRenderersOwn) {
    std::mt19937 rng(11);
    TwoFrames f(96, 80, rng);
    SDL_Surface *ours = f.ours, *theirs = f.theirs;
    SDL_Renderer *ro = f.ro, *rt = f.rt;
    ASSERT_TRUE(ro && rt);

    struct Look {
        int w, h;
        bool opaque;
        SDL_Texture* tex[2];
        PixelView view;
    };
    std::vector<Look> looks = {
        {20, 16, false, {}, {}}, {9, 7, false, {}, {}}, {12, 10, true, {}, {}}};
    for (Look& l : looks) {
        std::vector<uint32_t> px = MixedPixels(l.w * l.h, rng);
        if (l.opaque)
            for (uint32_t& p : px) p |= 0xFF000000u;
        SDL_Renderer* rs[2] = {ro, rt};
        for (int i = 0; i < 2; ++i) {
            l.tex[i] = SDL_CreateTexture(rs[i], SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, l.w, l.h);
            SDL_UpdateTexture(l.tex[i], nullptr, px.data(), l.w * 4);
            SDL_SetTextureBlendMode(l.tex[i], l.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        }
        void* held = nullptr;
        int pitch = 0;
        ASSERT_EQ(SDL_LockTexture(l.tex[0], nullptr, &held, &pitch), 0);
        l.view = {static_cast<const uint32_t*>(held), pitch / 4, l.w, l.h, l.opaque};
        SDL_UnlockTexture(l.tex[0]);
    }
    struct Draw {
        int look;
        SDL_Rect from;
        int x, y;
    };
    const Draw draws[] = {
        {0, {0, 0, 20, 16}, 10, 10}, {1, {0, 0, 9, 7}, -4, 3},     // cut by the viewport's left
        {0, {4, 2, 10, 9}, 30, -5},  {2, {0, 0, 12, 10}, 14, 12},  // opaque, over the others
        {1, {2, 1, 7, 6}, 70, 60},   {0, {0, 0, 20, 16}, 75, 50},  // past the clip and the frame
        {2, {3, 3, 6, 6}, 40, 40},
    };
    const SDL_Rect viewport{6, 4, 84, 74};
    const SDL_Rect clip{0, 0, 80, 62};
    SDL_RenderSetViewport(ro, &viewport);
    SDL_RenderSetViewport(rt, &viewport);

    SpriteBatch batch;
    batch.Begin(ro, ours);
    batch.SetClip(&clip);
    batch.Backdrop(clip, Color{0.2f, 0.4f, 0.6f, 1});
    // Something SDL draws first, still queued when the copies come.
    batch.Quad(nullptr, {0, 0}, {50, 0}, {50, 30}, {0, 30}, {0, 0}, {1, 1}, {1, 0, 0, 0.5f});
    for (const Draw& d : draws) {
        const Look& l = looks[d.look];
        EXPECT_TRUE(batch.CopyPixels(l.view, d.from, d.x, d.y));
    }
    batch.End();
    SDL_RenderFlush(ro);

    SpriteBatch sdl;  // no target: everything through SDL
    sdl.Begin(rt);
    sdl.SetClip(&clip);
    sdl.Backdrop(clip, Color{0.2f, 0.4f, 0.6f, 1});
    sdl.Quad(nullptr, {0, 0}, {50, 0}, {50, 30}, {0, 30}, {0, 0}, {1, 1}, {1, 0, 0, 0.5f});
    for (const Draw& d : draws) {
        const Look& l = looks[d.look];
        EXPECT_FALSE(sdl.CopyPixels(l.view, d.from, d.x, d.y));
        sdl.Flush();
        SDL_Rect to{d.x, d.y, d.from.w, d.from.h};
        SDL_RenderCopy(rt, l.tex[1], &d.from, &to);
    }
    sdl.End();
    SDL_RenderFlush(rt);

    EXPECT_EQ(Differences(ours, theirs), 0);
}

// Drawings are held back and drawn in bands of rows, on helper threads where there are any:
// the frame must be what drawing each at once gives (there, seven rows lower on a taller
// frame: other band edges), with SDL's drawing between them, pixels that may change taken
// when the copy is asked for, and pixels about to be freed drawn from first.
TEST(OwnCopyTest, HeldDrawingsGiveTheBytesOfDrawingEachAtOnce) {
    std::mt19937 rng(29);
    constexpr int kLower = 7;
    SDL_Surface* ours = Frame(640, 480, rng);
    SDL_Surface* theirs = Frame(640, 480 + kLower, rng);
    for (int y = 0; y < 480; ++y)
        std::memcpy(static_cast<char*>(theirs->pixels) + (y + kLower) * theirs->pitch,
                    static_cast<char*>(ours->pixels) + y * ours->pitch, 640 * 4);
    SDL_Renderer* ro = SDL_CreateSoftwareRenderer(ours);
    SDL_Renderer* rt = SDL_CreateSoftwareRenderer(theirs);
    ASSERT_TRUE(ro && rt);
    const SDL_Rect lower{0, kLower, 640, 480};
    SDL_RenderSetViewport(rt, &lower);
    std::vector<uint32_t> see = MixedPixels(40 * 30, rng), solid = MixedPixels(25 * 25, rng);
    for (uint32_t& p : solid) p |= 0xFF000000u;
    PixelView seeView{see.data(), 40, 40, 30, false};
    seeView.steady = true;
    PixelView solidView{solid.data(), 25, 25, 25, true};
    solidView.id = 7;
    auto draw = [&](SpriteBatch& batch, SDL_Renderer* r, SDL_Surface* frame, bool atOnce) {
        std::mt19937 g(5);
        std::vector<uint32_t> scratch(16 * 12), freed(30 * 20);
        batch.Begin(r, frame);
        batch.Backdrop({0, 0, 640, 480}, Color{0.1f, 0.2f, 0.3f, 1});
        for (int i = 0; i < 400; ++i) {
            const int x = static_cast<int>(g() % 680) - 20, y = static_cast<int>(g() % 520) - 20;
            const Vec2 at{static_cast<float>(x), static_cast<float>(y)};
            switch (g() % 5) {
                case 0:
                    batch.CopyPixels(seeView, {0, 0, 40, 30}, x, y);
                    break;
                case 1:
                    batch.CopyPixels(solidView, {2, 3, 20, 19}, x, y, {1, 0.5f, 0.25f, 0.75f});
                    break;
                case 2:  // scratch room, written over as soon as it is copied
                    scratch = MixedPixels(16 * 12, g);
                    batch.CopyPixels({scratch.data(), 16, 16, 12, false}, {0, 0, 16, 12}, x, y);
                    std::fill(scratch.begin(), scratch.end(), 0xFF00FF00u);
                    break;
                case 3:
                    batch.DrawScaled(seeView, at, at + Vec2{57, 23}, {0.8f, 1, 1, 0.9f});
                    break;
                default:
                    batch.FillPixels(at, at + Vec2{31, 45}, {0, 1, 0, 0.3f});
            }
            if (atOnce) batch.DrawHeld();
            if (i == 200) {  // SDL's own drawing in the middle
                batch.Quad(nullptr, {100, 100}, {300, 100}, {300, 200}, {100, 200}, {0, 0}, {1, 1},
                           {1, 0, 0, 0.5f});
                if (atOnce) {
                    batch.Flush();
                    SDL_RenderFlush(r);
                }
            }
        }
        // A picture about to go: what holds it is drawn first.
        freed = MixedPixels(30 * 20, g);
        batch.DrawScaled({freed.data(), 30, 30, 20, false}, {300, 10}, {400, 300}, Color::White());
        if (atOnce) batch.DrawHeld();
        SpriteBatch::BeforePixelsChange();
        std::fill(freed.begin(), freed.end(), 0u);
        batch.End();
        SDL_RenderFlush(r);
    };
    SpriteBatch banded, eachAtOnce;
    draw(banded, ro, ours, false);
    draw(eachAtOnce, rt, theirs, true);
    int differences = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const auto a = static_cast<uint32_t*>(ours->pixels)[y * (ours->pitch / 4) + x];
            const auto b =
                static_cast<uint32_t*>(theirs->pixels)[(y + kLower) * (theirs->pitch / 4) + x];
            differences += ((a ^ b) & 0xFFFFFF) != 0;
        }
    EXPECT_EQ(differences, 0);
    SDL_DestroyRenderer(ro);
    SDL_DestroyRenderer(rt);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(theirs);
}

// A band of rows whose drawings are the last frame's again is left as it is, while the frame
// holds what the batch drew there: each frame must be what a batch that draws everything
// gives, whatever moved, and SDL drawing on it, another batch drawing there or a fill of its
// own has every band drawn again.
TEST(OwnCopyTest, BandsWithTheSameDrawingsAreLeftAsTheyAre) {
    std::mt19937 rng(41);
    TwoFrames f(200, 160, rng);
    ASSERT_TRUE(f.ro && f.rt);
    std::vector<uint32_t> ball = MixedPixels(12 * 12, rng), glyphs = MixedPixels(64 * 64, rng);
    const PixelView ballView{ball.data(), 12, 12, 12, false, NewPixelsId()};
    PixelView page{glyphs.data(), 64, 64, 64, false, NewPixelsId()};
    page.steady = true;
    enum class Also { kNothing, kSdlQuad, kFreedMidFrame, kOtherBatch, kFilledElsewhere };
    auto frame = [&](SpriteBatch& batch, SDL_Renderer* r, SDL_Surface* s, int ballY, Also also) {
        batch.Begin(r, s);
        batch.Backdrop({0, 0, 200, 160}, Color{0.1f, 0.2f, 0.3f, 1});
        for (int i = 0; i < 6; ++i)
            batch.CopyPixels(page, {i * 9, 3, 9, 20}, 20 + i * 25, 30 + i * 17);
        if (also == Also::kFreedMidFrame) SpriteBatch::BeforePixelsChange();  // drawn so far
        batch.CopyPixels(ballView, {0, 0, 12, 12}, 90, ballY);
        batch.DrawScaled(ballView, {150, 100}, {190, 150}, {1, 1, 1, 0.5f});
        if (also == Also::kSdlQuad)
            batch.Quad(nullptr, {0, 60}, {200, 60}, {200, 70}, {0, 70}, {0, 0}, {1, 1},
                       {1, 0, 0, 0.5f});
        batch.End();
    };
    SpriteBatch kept;
    struct Step {
        int ballY;
        Also also;
        int bandsKept;  // of the ten (16 rows each) the frame's drawings lie on
    };
    const Step steps[] = {
        {40, Also::kNothing, 0},   // the first frame: all drawn
        {40, Also::kNothing, 10},  // the same: none
        {41, Also::kNothing, 8},   // the ball moves a row, on bands 2 and 3 (rows 32..63)
        {60, Also::kNothing, 7},   // to bands 3 and 4
        {60, Also::kSdlQuad, 0},   // SDL draws on the frame: all drawn, and
        {60, Also::kNothing, 0},   // all again after it
        {60, Also::kNothing, 10},
        {60, Also::kFreedMidFrame, 0},  // part drawn before the end: all drawn
        {60, Also::kNothing, 0},
        {60, Also::kNothing, 10},
        {60, Also::kOtherBatch, 10},       // another batch then draws there
        {60, Also::kNothing, 0},           // every band again
        {60, Also::kFilledElsewhere, 10},  // and the frame is filled after it
        {60, Also::kNothing, 0},
        {60, Also::kNothing, 10},
    };
    for (const Step& step : steps) {
        frame(kept, f.ro, f.ours, step.ballY, step.also);
        EXPECT_EQ(kept.bandsKept(), step.bandsKept) << "ball at " << step.ballY;
        if (step.also == Also::kOtherBatch) {
            SpriteBatch other;
            other.Begin(f.ro, f.ours);
            other.Backdrop({0, 0, 200, 160}, Color::White());
            other.End();
        } else if (step.also == Also::kFilledElsewhere) {
            SDL_FillRect(f.ours, nullptr, 0);
            SpriteBatch::FrameWrittenElsewhere();
        }
        SpriteBatch everything;  // a new batch keeps nothing
        frame(everything, f.rt, f.theirs, step.ballY, step.also);
        if (step.also == Also::kNothing || step.also == Also::kFreedMidFrame) {
            EXPECT_EQ(Differences(f.ours, f.theirs), 0) << "ball at " << step.ballY;
        }
    }
}

// An opaque copy that covers the whole background leaves out its fill; one that does not
// cover it keeps the fill around it.
TEST(OwnCopyTest, ACoveringOpaqueCopyTakesThePlaceOfTheFill) {
    std::mt19937 rng(3);
    for (bool covering : {true, false}) {
        SCOPED_TRACE(covering);
        SDL_Surface* frame = Frame(32, 24, rng);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(frame);
        std::vector<uint32_t> px(32 * 24, 0xFF102030u);
        const PixelView view{px.data(), 32, 32, 24, true};
        SpriteBatch batch;
        batch.Begin(r, frame);
        batch.Backdrop({0, 0, 32, 24}, Color{1, 1, 1, 1});
        const SDL_Rect from = covering ? SDL_Rect{0, 0, 32, 24} : SDL_Rect{0, 0, 16, 24};
        batch.CopyPixels(view, from, 0, 0);
        batch.End();
        SDL_RenderFlush(r);
        const auto* out = static_cast<uint32_t*>(frame->pixels);
        EXPECT_EQ(out[0] & 0xFFFFFF, 0x102030u);
        EXPECT_EQ(out[31] & 0xFFFFFF, covering ? 0x102030u : 0xFFFFFFu);
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(frame);
    }
}

// The frame's opening copies, the same two frames running, are composed and copied as one from
// the third frame on; a change anywhere in them (a picture moved, one fewer, something else
// drawn between) draws them again, while copies after the whole composed run are drawn over
// its composition. Every frame is what a batch without that memory draws.
TEST(OwnCopyTest, ARepeatedOpeningIsComposedAndStaysExact) {
    std::mt19937 rng(5);
    TwoFrames f(64, 48, rng);
    SDL_Surface *ours = f.ours, *fresh = f.theirs;
    SDL_Renderer *ro = f.ro, *rf = f.rt;
    std::vector<uint32_t> ground = MixedPixels(64 * 48, rng), a = MixedPixels(10 * 8, rng),
                          b = MixedPixels(7 * 7, rng);
    for (uint32_t& p : ground) p |= 0xFF000000u;
    const PixelView groundView{ground.data(), 64, 64, 48, true, 1};
    const PixelView aView{a.data(), 10, 10, 8, false, 2}, bView{b.data(), 7, 7, 7, false, 3};
    const PixelView glyphs{b.data(), 7, 7, 7, false, 0};  // pixels that may change

    struct Placed {
        const PixelView* view;
        SDL_Point at;
        Color colour = Color::White();  // applied as it is copied
    };
    enum After { kNothing, kQuad, kStretch, kDim };  // drawn after the copies
    struct Step {
        std::vector<Placed> copies;
        bool quadBetween;
        bool composed;
        After after = kNothing;
    };
    const std::vector<Placed> two = {{&groundView, {0, 0}}, {&aView, {5, 6}}, {&bView, {30, 20}}};
    auto moved = two;
    moved[1].at = {6, 6};
    auto shorter = moved;
    shorter.pop_back();
    auto longer = moved;  // the composed run and one more: composed, the last drawn over it
    longer.push_back({&aView, {40, 30}});
    auto withGlyphs = moved;
    withGlyphs.insert(withGlyphs.begin() + 1, {&glyphs, {40, 4}});
    auto coloured = moved;  // a frame in the level's colour, coloured as it is copied
    coloured[2].colour = {1, 0.5f, 0.25f, 0.6f};
    auto recoloured = coloured;
    recoloured[2].colour = {1, 0.5f, 0.25f, 0.7f};
    const Step steps[] = {
        {two, false, false},
        {two, false, false},
        {two, false, true},
        {two, false, true},
        {moved, false, false},
        {moved, false, false},
        {moved, false, true},
        {shorter, false, false},
        {moved, true, false},
        // The two copies before the quad came twice and were composed: one more after them.
        {moved, false, true},
        {moved, false, true},
        {moved, false, true},
        // The composition goes into the frame row by row, under what is drawn after it.
        {moved, false, true, kQuad},
        {moved, false, true, kStretch},
        {moved, false, true, kDim},
        {longer, false, true},
        {longer, false, true},
        {longer, false, true},
        {moved, false, false},
        {moved, false, false},
        {moved, false, true},
        {coloured, false, false},
        {coloured, false, false},
        {coloured, false, true},
        {recoloured, false, false},
        {recoloured, false, false},
        {recoloured, false, true},
        {withGlyphs, false, false},
        {withGlyphs, false, false},
        {withGlyphs, false, false},
    };
    const SDL_Rect all{0, 0, 64, 48};
    auto draw = [&](SpriteBatch& batch, SDL_Renderer* r, SDL_Surface* s, const Step& step) {
        auto* px = static_cast<uint32_t*>(s->pixels);
        for (int i = 0; i < s->h * (s->pitch / 4); ++i) px[i] = rng();  // last frame's leftovers
        SpriteBatch::FrameWrittenElsewhere();
        batch.Begin(r, s);
        batch.SetClip(&all);
        batch.Backdrop(all, Color{0, 0, 0, 1});
        for (size_t i = 0; i < step.copies.size(); ++i) {
            const Placed& c = step.copies[i];
            batch.CopyPixels(*c.view, {0, 0, c.view->width, c.view->height}, c.at.x, c.at.y,
                             c.colour);
            if (step.quadBetween && i == 1)
                batch.Quad(nullptr, {0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}, {1, 1},
                           {1, 0, 0, 0.5f});
        }
        if (step.after == kQuad)
            batch.Quad(nullptr, {30, 10}, {50, 10}, {50, 30}, {30, 30}, {0, 0}, {1, 1},
                       {0, 1, 0, 0.5f});
        if (step.after == kStretch) batch.DrawScaled(aView, {2, 25}, {50, 41}, Color::White());
        if (step.after == kDim) batch.FillPixels({0, 12}, {64, 30}, {0, 0, 0, 0.4f});
        batch.End();
        SDL_RenderFlush(r);
    };
    SpriteBatch kept;
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        draw(kept, ro, ours, steps[i]);
        EXPECT_EQ(kept.openingComposed(), steps[i].composed);
        // It keeps what the pictures changed on the ground, not a frame of pixels.
        if (steps[i].composed) {
            EXPECT_LE(kept.composedPixels(), size_t{10 * 8 + 7 * 7 + 8 * 2 * 15});
        }
        SpriteBatch once;
        draw(once, rf, fresh, steps[i]);
        EXPECT_EQ(Differences(ours, fresh), 0);
    }
}

// A picture the engine stretches and colours itself lands where SDL's renderer puts it, with
// its colours within three levels (both sample bilinearly; they round differently): enlarged,
// shrunk, mirrored, see-through and cut by the clip.
TEST(OwnCopyTest, StretchedPicturesMatchTheRenderersStretch) {
    std::vector<uint32_t> px(24 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            const float dx = (x - 11.5f) / 12, dy = (y - 7.5f) / 8;
            const float edge = std::fmin(1.0f, std::fmax(0.0f, (1 - (dx * dx + dy * dy)) * 3));
            const uint32_t a = static_cast<uint32_t>(edge * 255);
            px[y * 24 + x] = a << 24 | (x * 10) << 16 | (y * 15) << 8 | 200;
        }
    struct Case {
        float x0, y0, x1, y1;  // corners as drawn; x0 > x1 mirrors
        Color color;
    };
    const Case cases[] = {
        {10, 8, 70, 48, Color::White()},        // two and a half times
        {5, 5, 15, 11, Color::White()},         // shrunk
        {80, 10, 20, 50, {1, 0.5f, 0.25f, 1}},  // mirrored, coloured
        {12, 20, 72, 60, {1, 1, 1, 0.5f}},      // see-through
        {-20, -10, 40, 30, Color::White()},     // past the viewport's corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x0);
        std::mt19937 rng(1);
        TwoFrames f(96, 72, rng);
        SDL_Surface *ours = f.ours, *theirs = f.theirs;
        SDL_Renderer *ro = f.ro, *rt = f.rt;
        const SDL_Rect viewport{4, 2, 88, 66};
        SDL_RenderSetViewport(ro, &viewport);
        SDL_RenderSetViewport(rt, &viewport);
        SDL_Texture* tex =
            SDL_CreateTexture(rt, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 24, 16);
        SDL_UpdateTexture(tex, nullptr, px.data(), 24 * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);

        SpriteBatch batch;
        batch.Begin(ro, ours);
        EXPECT_TRUE(
            batch.DrawScaled({px.data(), 24, 24, 16, false}, {c.x0, c.y0}, {c.x1, c.y1}, c.color));
        batch.End();
        SDL_RenderFlush(ro);

        const SDL_Color k = ColorBytes(c.color);
        SDL_SetTextureColorMod(tex, k.r, k.g, k.b);
        SDL_SetTextureAlphaMod(tex, k.a);
        const SDL_Rect to{
            static_cast<int>(std::fmin(c.x0, c.x1)), static_cast<int>(std::fmin(c.y0, c.y1)),
            static_cast<int>(std::fabs(c.x1 - c.x0)), static_cast<int>(std::fabs(c.y1 - c.y0))};
        SDL_RenderCopyEx(rt, tex, nullptr, &to, 0, nullptr,
                         c.x0 > c.x1 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        SDL_RenderFlush(rt);

        int worst = 0, far = 0;
        for (int y = 0; y < 72; ++y)
            for (int x = 0; x < 96; ++x) {
                const auto a = static_cast<uint32_t*>(ours->pixels)[y * (ours->pitch / 4) + x];
                const auto b = static_cast<uint32_t*>(theirs->pixels)[y * (theirs->pitch / 4) + x];
                for (int shift : {0, 8, 16}) {
                    const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                           static_cast<int>((b >> shift) & 0xFF));
                    worst = std::max(worst, d);
                    far += d > 3;
                }
            }
        EXPECT_LE(far, 0) << "worst difference " << worst;
    }
}

// A look kept as runs of one colour a row draws exactly as its pixels do: whole as the frame's
// opening (composed once it repeats), cut and placed past the viewport's corner, and coloured.
TEST(OwnCopyTest, ALookKeptAsRunsDrawsAsItsPixels) {
    std::mt19937 rng(11);
    constexpr int kW = 64, kH = 48;
    TwoFrames f(kW, kH, rng);
    std::vector<uint32_t> ground(kW * kH);
    uint32_t colour = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0, left = 0; x < kW; ++x, --left) {
            if (left <= 0) {
                colour = 0xFF000000u | (rng() & 0xFFFFFF);
                left = 1 + static_cast<int>(rng() % 20);
            }
            ground[y * kW + x] = colour;
        }
    const PixelImage image{ground.data(), kW, kW, kH};
    const raster::RunLayout layout = raster::LayOutRuns(image);
    std::vector<uint32_t> runs(layout.words);
    raster::WriteRuns(image, layout, runs.data());
    PixelView asRuns{nullptr, 0, kW, kH, true, 1};
    asRuns.runs = runs.data();
    const PixelView asPixels{ground.data(), kW, kW, kH, true, 1};
    const std::vector<uint32_t> a = MixedPixels(10 * 8, rng);
    const PixelView aView{a.data(), 10, 10, 8, false, 2};
    // And a see-through one (a card with soft edges) blended over it from its runs.
    std::vector<uint32_t> card(static_cast<size_t>(kW) * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < kW; ++x)
            card[y * kW + x] = (x < 3 || x >= kW - 3 ? 0x40u << 24 : 0xC0u << 24) |
                               (static_cast<uint32_t>(y * 15) << 8) | 0x3060;
    const PixelImage cardImage{card.data(), kW, kW, 16};
    const raster::RunLayout cardLayout = raster::LayOutRuns(cardImage);
    std::vector<uint32_t> cardRuns(cardLayout.words);
    raster::WriteRuns(cardImage, cardLayout, cardRuns.data());
    PixelView cardAsRuns{nullptr, 0, kW, 16, false, 3};
    cardAsRuns.runs = cardRuns.data();
    const PixelView cardAsPixels{card.data(), kW, kW, 16, false, 3};

    const SDL_Rect all{0, 0, kW, kH};
    auto draw = [&](SpriteBatch& batch, SDL_Renderer* r, SDL_Surface* s, const PixelView& g,
                    int step) {
        batch.Begin(r, s);
        batch.SetClip(&all);
        batch.Backdrop(all, Color{0, 0, 0, 1});
        if (step < 4) {
            batch.CopyPixels(g, {0, 0, kW, kH}, 0, 0);
            batch.CopyPixels(aView, {0, 0, 10, 8}, 5, 6);
            batch.CopyPixels(g.runs ? cardAsRuns : cardAsPixels, {2, 0, kW - 2, 16}, 0, 20);
        } else {
            batch.CopyPixels(g, {5, 3, 40, 30}, -7, 30);
            batch.CopyPixels(g, {0, 0, 30, 20}, 20, 5, Color{1, 0.5f, 0.25f, 0.6f});
            batch.CopyPixels(g, {50, 40, 30, 20}, 2, 2, Color{0.3f, 1, 1, 1});  // past its edge
        }
        batch.End();
        SDL_RenderFlush(r);
    };
    SpriteBatch ours, theirs;
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        draw(ours, f.ro, f.ours, asRuns, step);
        draw(theirs, f.rt, f.theirs, asPixels, step);
        EXPECT_EQ(ours.openingComposed(), step == 3);
        EXPECT_EQ(Differences(f.ours, f.theirs), 0);
    }
}
