// Prepared looks live in pooled memory under an open-addressed index: a volley makes and drops
// them every few frames, so both are reused in place. These check that reuse loses nothing.
#include <SDL.h>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/ExactRasters.h"
#include "engine/render/PixelPool.h"
#include "tests/engine/render/OffscreenTest.h"

using namespace engine;

TEST(PixelPoolTest, BlocksNeverOverlapAndAGivenBackBlockServesItsSizeAgain) {
    PixelPool& pool = PixelPool::Shared();
    struct Held {
        uint32_t* block;
        size_t words;
    };
    std::vector<Held> held;
    // Sizes across many classes, a few past what the pool keeps (from the heap).
    for (size_t i = 0; i < 400; ++i) {
        const size_t words = 1 + (i * 7919) % (i % 50 == 0 ? 400000 : 3000);
        uint32_t* b = pool.Take(words);
        ASSERT_NE(b, nullptr);
        for (size_t w = 0; w < words; ++w) b[w] = static_cast<uint32_t>(i);
        held.push_back({b, words});
    }
    for (size_t i = 0; i < held.size(); ++i) {
        const Held& h = held[i];
        for (size_t w = 0; w < h.words; ++w)
            ASSERT_EQ(h.block[w], static_cast<uint32_t>(i)) << "block " << i << " overwritten";
    }
    // The last block given back of a class is the first taken.
    for (size_t i = 0; i < held.size(); ++i)
        if (i != 201) pool.Give(held[i].block, held[i].words);
    pool.Give(held[201].block, held[201].words);
    uint32_t* again = pool.Take(held[201].words);
    EXPECT_EQ(again, held[201].block);
    pool.Give(again, held[201].words);
}

#if defined(__linux__)
// A block of two pages given back keeps only the page that holds its link: a volley's couple
// of hundred streaks, a few pages each, would otherwise stay in memory once the volley ends.
TEST(PixelPoolTest, AGivenBackBlockOfTwoPagesKeepsOnlyThePageOfItsLink) {
    PixelPool& pool = PixelPool::Shared();
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const size_t words = 2 * page / sizeof(uint32_t);
    uint32_t* block = pool.Take(words);
    ASSERT_NE(block, nullptr);
    std::fill(block, block + words, 0xFFu);
    pool.Give(block, words);
    // The whole page after the one the block starts in (whichever way it lines up).
    const uintptr_t from = (reinterpret_cast<uintptr_t>(block) + page) & ~(page - 1);
    unsigned char resident = 1;
    ASSERT_EQ(mincore(reinterpret_cast<void*>(from), page, &resident), 0);
    EXPECT_EQ(resident & 1, 0) << "its second page is still held";
    uint32_t* again = pool.Take(words);
    EXPECT_EQ(again, block);
    pool.Give(again, words);
}
#endif

// A large block given back serves the next large look of its size down to half of it, its
// written pixels still there, and goes once two frames have ended without one.
TEST(PixelPoolTest, ALargeBlockGivenBackServesTheNextLargeLookUntilTwoFramesEnd) {
    PixelPool& pool = PixelPool::Shared();
    constexpr size_t kLarge = 2'000'000;  // words: a quarter of it is past the pool's classes
    pool.EndFrame();
    pool.EndFrame();  // no spare left from an earlier test
    ASSERT_EQ(pool.spareBytes(), 0u);
    uint32_t* first = pool.Take(kLarge);
    ASSERT_NE(first, nullptr);
    first[0] = 0xC0FFEE;
    pool.Give(first, kLarge);
    EXPECT_EQ(pool.spareBytes(), kLarge * 4);
    uint32_t* smaller = pool.Take(kLarge * 3 / 5);
    ASSERT_EQ(smaller, first);
    EXPECT_EQ(smaller[0], 0xC0FFEEu);
    EXPECT_EQ(pool.spareBytes(), 0u);
    pool.Give(smaller, kLarge * 3 / 5);  // known from now on to hold that many words
    uint32_t* larger = pool.Take(kLarge * 3 / 5 + 1);
    EXPECT_NE(larger, first);
    uint32_t* quarter = pool.Take(kLarge / 4);  // under half: a block of its own
    EXPECT_NE(quarter, first);
    pool.Give(larger, kLarge * 3 / 5 + 1);
    pool.Give(quarter, kLarge / 4);  // the newest given back is the spare, the other goes
    EXPECT_EQ(pool.spareBytes(), kLarge);
    pool.EndFrame();
    uint32_t* kept = pool.Take(kLarge / 4);
    EXPECT_EQ(kept, quarter);  // still there one frame end on
    pool.Give(kept, kLarge / 4);
    pool.EndFrame();
    EXPECT_EQ(pool.spareBytes(), kLarge);
    pool.EndFrame();
    EXPECT_EQ(pool.spareBytes(), 0u);
}

#if defined(__linux__)
// A prepared spare serves the first large look with every page already in place, lasting the
// first frames; unused, it goes once they are over. A look of a pooled size prepares nothing.
TEST(PixelPoolTest, APreparedSpareServesTheFirstLargeLookWithItsPagesInPlace) {
    PixelPool& pool = PixelPool::Shared();
    constexpr size_t kLarge = 2'000'000;  // words
    pool.EndFrame();
    pool.EndFrame();  // no spare left from an earlier test
    ASSERT_EQ(pool.spareBytes(), 0u);
    pool.PrepareSpare(1000);
    EXPECT_EQ(pool.spareBytes(), 0u);

    pool.PrepareSpare(kLarge);
    EXPECT_EQ(pool.spareBytes(), kLarge * 4);
    for (int i = 0; i < PixelPool::kPreparedFrames - 1; ++i) pool.EndFrame();
    const size_t words = kLarge * 3 / 4;
    uint32_t* block = pool.Take(words);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(pool.spareBytes(), 0u);
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(block + words)) & ~(page - 1);
    std::vector<unsigned char> resident((to - from) / page);
    ASSERT_EQ(mincore(reinterpret_cast<void*>(from), to - from, resident.data()), 0);
    EXPECT_EQ(
        std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return !(r & 1); }),
        0)
        << "pages of the prepared spare not in place";
    pool.Give(block, words);  // an ordinary spare from now on: two frame ends
    pool.EndFrame();
    pool.EndFrame();
    EXPECT_EQ(pool.spareBytes(), 0u);

    pool.PrepareSpare(kLarge);
    for (int i = 0; i < PixelPool::kPreparedFrames - 1; ++i) pool.EndFrame();
    EXPECT_EQ(pool.spareBytes(), kLarge * 4);
    pool.EndFrame();
    EXPECT_EQ(pool.spareBytes(), 0u);
}
#endif

namespace {
class LookStoreTest : public OffscreenTest {
  protected:
    RasterKey Key(int i) const {
        RasterKey k;
        k.width = k.height = 1;
        k.variant = 8;
        k.layout[0] = i;
        return k;
    }
    void AddLook(ExactRasters& looks, int i) {
        PixelImage room = looks.Room(1, 1);
        ASSERT_TRUE(room);
        room.pixels[0] = 0xFF000000u | static_cast<uint32_t>(i);
        ASSERT_TRUE(looks.Add(Key(i), room));
    }
};

// A look's room, with the pixels written to it kept beside to compare with.
struct FilledRoom {
    PixelImage room;
    std::vector<uint32_t> want;
    void Put(int x, int y, uint32_t p) {
        room.Row(y)[x] = p;
        want[static_cast<size_t>(y) * room.width + x] = p;
    }
};
FilledRoom RoomOf(ExactRasters& looks, int width, int height) {
    return {looks.Room(width, height), std::vector<uint32_t>(static_cast<size_t>(width) * height)};
}
}  // namespace

// Many looks share the index's chains; dropping every other one (unused for half a minute)
// must leave each of the rest found, with its own pixels, and not made again.
TEST_F(LookStoreTest, LooksKeptWhileOthersAroundThemAreDroppedAreStillFound) {
    ExactRasters looks;
    Time::frameCount = 100;
    for (int i = 0; i < 900; i += 2) AddLook(looks, i);  // to be dropped
    Time::frameCount = 1000;
    for (int i = 1; i < 900; i += 2) AddLook(looks, i);  // kept
    ASSERT_EQ(looks.count(), 900);
    Time::frameCount = 2000;  // the first half unused for 1900 frames, the rest for 1000
    for (int i = 1; i < 900; i += 2) {
        const ExactRasters::Hit hit = looks.Find(Key(i));
        ASSERT_TRUE(hit.pixels) << "look " << i << " lost";
        EXPECT_EQ(hit.pixels.pixels[0], 0xFF000000u | static_cast<uint32_t>(i));
    }
    EXPECT_EQ(looks.count(), 450);
    for (int i = 0; i < 900; i += 2) EXPECT_FALSE(looks.Find(Key(i))) << i;
    // Made again, the dropped ones take freed slots and memory: all 900 found once more.
    for (int i = 0; i < 900; i += 2) AddLook(looks, i);
    for (int i = 0; i < 900; ++i) ASSERT_TRUE(looks.Find(Key(i))) << i;
    EXPECT_EQ(looks.count(), 900);
}

// A large opaque look of few colours a row (a backdrop's gradient) keeps only its runs of one
// colour, and reads back as its pixels at any column; a noisy or see-through one keeps them.
TEST_F(LookStoreTest, ALargeLookOfFewColoursARowKeepsOnlyItsRuns) {
    struct Case {
        const char* name;
        uint32_t alpha;
        int runLength;  // 1: every pixel its own colour
        bool runs;
        bool lastSeeThrough;  // its last pixel only
    };
    const Case cases[] = {{"gradient", 0xFF, 37, true, false},
                          {"noise", 0xFF, 1, false, false},
                          {"see-through bands", 0x80, 37, true, false},
                          {"a gradient with one see-through pixel", 0xFF, 37, true, true}};
    // Large enough to be looked through in bands of rows at once.
    constexpr int kW = 1000, kH = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExactRasters looks;
        FilledRoom f = RoomOf(looks, kW, kH);
        ASSERT_TRUE(f.room);
        const std::vector<uint32_t>& want = f.want;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Runs of uneven lengths that do not line up from row to row.
                const uint32_t band = static_cast<uint32_t>((x + y * 7) / c.runLength);
                const uint32_t p = c.alpha << 24 | ((band * 2654435761u) >> 8 & 0xFFFFFF);
                f.Put(x, y, p);
            }
        if (c.lastSeeThrough) f.Put(kW - 1, kH - 1, 0x40FFFFFF);
        const ExactRasters::Hit hit = looks.Add(Key(1), f.room);
        ASSERT_TRUE(hit.pixels);
        EXPECT_EQ(hit.pixels.opaque, c.alpha == 0xFF && !c.lastSeeThrough);
        EXPECT_EQ(hit.pixels.runs != nullptr, c.runs);
        EXPECT_EQ(hit.pixels.pixels == nullptr, c.runs);
        if (c.runs) {
            EXPECT_LT(looks.bytes(), want.size() * 4 / 8);
        }
        std::vector<uint32_t> row(kW);
        for (int y = 0; y < kH; ++y) {
            for (int x : {0, 1, 36, 37, 250}) {
                const int n = kW - x - (x % 3);
                blend::ReadRow(hit.pixels, y, x, n, row.data());
                ASSERT_TRUE(std::equal(row.begin(), row.begin() + n,
                                       want.begin() + static_cast<long>(y) * kW + x))
                    << "row " << y << " from " << x;
            }
        }
    }
}

// A turned streak leaves most of its box clear: it keeps only bands of rows cut to what they
// draw, and those hold every pixel that is not clear, each once and as it was. A round face
// fills its box too well to be cut, and nothing of a look kept whole is cut.
TEST_F(LookStoreTest, ATurnedStreakKeepsOnlyTheDrawnPartOfItsRows) {
    struct Case {
        const char* name;
        float degrees;  // the streak's turn; below 0: a disc
        bool stray;     // one faint pixel far out in a corner
        ExactRasters::Keep keep;
        bool cut;
    };
    const Case cases[] = {
        {"streak at 30 degrees", 30, false, ExactRasters::Keep::Rows, true},
        {"streak at 45 degrees, a stray pixel", 45, true, ExactRasters::Keep::Rows, true},
        {"streak at 80 degrees", 80, false, ExactRasters::Keep::Rows, true},
        {"disc", -1, false, ExactRasters::Keep::Rows, false},
        {"streak kept whole when not asked", 30, false, ExactRasters::Keep::Runs, false},
    };
    constexpr int kW = 90, kH = 80;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExactRasters looks;
        FilledRoom f = RoomOf(looks, kW, kH);
        ASSERT_TRUE(f.room);
        const std::vector<uint32_t>& want = f.want;
        const float a = c.degrees * 3.14159265f / 180, ux = std::cos(a), uy = std::sin(a);
        uint32_t seed = 12345;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const float dx = x - kW / 2.0f, dy = y - kH / 2.0f;
                const bool in = c.degrees < 0 ? dx * dx + dy * dy < 38 * 38
                                              : std::fabs(dx * ux + dy * uy) < 36 &&
                                                    std::fabs(dy * ux - dx * uy) < 9;
                // Outside, clear with a colour left in it; inside, any alpha from 1 up.
                const uint32_t p =
                    in ? (seed >> 24 | 1) << 24 | (seed & 0xFFFFFF) : seed & 0xFFFFFF;
                f.Put(x, y, p);
            }
        if (c.stray) f.Put(kW - 3, 2, 0x01102030u);
        const ExactRasters::Hit hit = looks.Add(Key(1), f.room, true, c.keep);
        ASSERT_TRUE(hit.pixels);
        ASSERT_EQ(hit.spans != nullptr, c.cut);
        if (!c.cut) {
            EXPECT_EQ(looks.bytes(), want.size() * 4);
            continue;
        }
        EXPECT_LE(looks.bytes(), want.size() * 4 / 2);
        std::vector<int> times(want.size(), 0);
        for (int i = 0; i < hit.spanCount; ++i) {
            const PixelSpan& s = hit.spans[i];
            ASSERT_TRUE(s.pixels);
            ASSERT_TRUE(s.x >= 0 && s.y >= 0 && s.x + s.w <= kW && s.y + s.h <= kH);
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) {
                    const size_t at = static_cast<size_t>(s.y + y) * kW + s.x + x;
                    ++times[at];
                    if (want[at] >> 24) {
                        EXPECT_EQ(s.pixels[y * s.w + x], want[at]);
                    }
                }
        }
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_LE(times[i], 1) << "pixel " << i << " kept twice";
            if (want[i] >> 24) {
                EXPECT_EQ(times[i], 1) << "pixel " << i << " lost";
            }
        }
    }
}

// Looks are fitted and nine-sliced by the engine's own stretch: it must give SDL's linear
// stretch byte for byte, or every stretched look would change.
TEST(RasterStretchTest, GivesTheBytesOfSdlsLinearStretch) {
    struct Case {
        int sw, sh, dw, dh;
    } cases[] = {
        {17, 9, 40, 21},    // enlarged, uneven ratios
        {64, 48, 23, 31},   // shrunk across, enlarged down
        {1, 12, 9, 30},     // one pixel wide: its edge held
        {12, 1, 30, 4},     // one pixel high
        {2, 2, 129, 3},     // a few source pixels over many
        {300, 20, 299, 20}  // nearly the same size
    };
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh) + " to " +
                     std::to_string(c.dw) + "x" + std::to_string(c.dh));
        // The source is cut from a larger picture, and lands inside a larger one.
        SDL_Surface* src =
            SDL_CreateRGBSurfaceWithFormat(0, c.sw + 5, c.sh + 3, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* theirs =
            SDL_CreateRGBSurfaceWithFormat(0, c.dw + 4, c.dh + 2, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(src && theirs);
        const PixelImage from = raster::ImageOf(src), into = raster::ImageOf(theirs);
        for (int y = 0; y < src->h; ++y)
            for (int x = 0; x < src->w; ++x) from.Row(y)[x] = next();
        SDL_FillRect(theirs, nullptr, 0x01020304);
        std::vector<uint32_t> ours(static_cast<size_t>(theirs->w) * theirs->h, 0x01020304);
        const PixelImage mine{ours.data(), theirs->w, theirs->w, theirs->h};
        SDL_Rect a{3, 2, c.sw, c.sh}, b{2, 1, c.dw, c.dh};
        ASSERT_EQ(SDL_SoftStretchLinear(src, &a, theirs, &b), 0) << SDL_GetError();
        raster::Stretch(from, 3, 2, c.sw, c.sh, mine, 2, 1, c.dw, c.dh);
        int differing = 0;
        for (int y = 0; y < theirs->h; ++y)
            for (int x = 0; x < theirs->w; ++x) differing += into.Row(y)[x] != mine.Row(y)[x];
        EXPECT_EQ(differing, 0);
        SDL_FreeSurface(src);
        SDL_FreeSurface(theirs);
    }
}

// A large picture fitted a little smaller is stretched over its own pixels: the bytes must be
// those of a stretch into a room of its own, and a size its block does not serve is refused.
TEST(RasterStretchTest, ShrinkingInPlaceGivesTheBytesOfAStretchIntoItsOwnRoom) {
    struct Case {
        int sw, sh, dw, dh;
        bool inPlace;
    } cases[] = {
        {720, 420, 719, 419, true},   // a pixel less each way, past what the pool keeps
        {720, 420, 720, 401, true},   // only fewer rows
        {720, 420, 640, 420, true},   // only fewer columns
        {1000, 600, 700, 400, true},  // two thirds the size, still off the pool
        {720, 420, 360, 210, false},  // down to a size the pool keeps
        {24, 24, 23, 23, true},       // pooled, one class for both
        {24, 24, 22, 22, false},      // pooled, a smaller class
        {720, 420, 721, 419, false},  // wider: it would read what it wrote
    };
    ExactRasters looks;
    uint32_t seed = 777;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh) + " to " +
                     std::to_string(c.dw) + "x" + std::to_string(c.dh));
        PixelImage room = looks.Room(c.sw, c.sh);
        ASSERT_TRUE(room);
        for (int y = 0; y < c.sh; ++y)
            for (int x = 0; x < c.sw; ++x) room.Row(y)[x] = next();
        std::vector<uint32_t> theirs(static_cast<size_t>(c.dw) * c.dh);
        const PixelImage expected{theirs.data(), c.dw, c.dw, c.dh};
        raster::Stretch(room, 0, 0, c.sw, c.sh, expected, 0, 0, c.dw, c.dh);
        uint32_t* const block = room.pixels;
        PixelImage out = looks.ShrinkInPlace(room, c.dw, c.dh);
        if (!c.inPlace) {
            EXPECT_FALSE(out);
            EXPECT_EQ(room.pixels, block) << "a refused room stays the caller's";
            looks.Discard(room);
            continue;
        }
        ASSERT_TRUE(out);
        EXPECT_EQ(out.pixels, block);
        EXPECT_FALSE(room) << "the room is taken";
        int differing = 0;
        for (int y = 0; y < c.dh; ++y)
            for (int x = 0; x < c.dw; ++x) differing += out.Row(y)[x] != expected.Row(y)[x];
        EXPECT_EQ(differing, 0);
        looks.Discard(out);
    }
}

// A stretch made a band of rows at a time (a large card made straight into its runs) gives the
// rows of the whole stretch: bands of one row, of a few, and larger than the rectangle, the
// rectangle starting inside a band or past it, enlarged, shrunk and copied one to one.
TEST(RasterStretchTest, AStretchMadeInBandsGivesTheWholeStretchsRows) {
    struct Case {
        int sw, sh, dw, dh, dy;
    } cases[] = {{30, 20, 77, 53, 5}, {60, 44, 41, 29, 0}, {25, 25, 25, 25, 3}};
    uint32_t seed = 99;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (const Case& c : cases) {
        std::vector<uint32_t> src(static_cast<size_t>(c.sw) * c.sh);
        for (uint32_t& p : src) p = next();
        const PixelImage from{src.data(), c.sw, c.sw, c.sh};
        const int tall = c.dy + c.dh + 4, wide = c.dw + 6;
        std::vector<uint32_t> whole(static_cast<size_t>(wide) * tall, 0);
        raster::Stretch(from, 0, 0, c.sw, c.sh, {whole.data(), wide, wide, tall}, 3, c.dy, c.dw,
                        c.dh);
        for (int bandRows : {1, 7, 64}) {
            SCOPED_TRACE(std::to_string(c.dw) + "x" + std::to_string(c.dh) + " in bands of " +
                         std::to_string(bandRows));
            std::vector<uint32_t> banded(whole.size(), 0);
            for (int first = 0; first < tall; first += bandRows) {
                const int rows = std::min(bandRows, tall - first);
                raster::StretchRows(
                    from, 0, 0, c.sw, c.sh,
                    {banded.data() + static_cast<size_t>(first) * wide, wide, wide, rows}, first, 3,
                    c.dy, c.dw, c.dh);
            }
            EXPECT_EQ(banded, whole);
        }
    }
    // One colour all over (a card's middle) is filled: every mix of one colour is that colour.
    std::vector<uint32_t> plain(8 * 8, 0x80C04020u), out(40 * 30, 7u);
    raster::StretchRows({plain.data(), 8, 8, 8}, 0, 0, 8, 8, {out.data(), 40, 40, 30}, 0, 2, 1, 35,
                        27);
    int coloured = 0, untouched = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 2 && x < 37 && y >= 1 && y < 28;
            coloured += inside && out[y * 40 + x] == 0x80C04020u;
            untouched += !inside && out[y * 40 + x] == 7u;
        }
    EXPECT_EQ(coloured, 35 * 27);
    EXPECT_EQ(untouched, 40 * 30 - 35 * 27);
}

// A frame may ask for more looks than a picture keeps (the batch can still hold a copy of any
// of them back): none of this frame's goes, the table grows, and the next frame's new look
// brings them back under the bound.
TEST_F(LookStoreTest, LooksOfOneFrameOverTheBoundStayUntilTheNextFrame) {
    ExactRasters looks;
    Time::frameCount = 5000;
    for (int i = 0; i < 1100; ++i) AddLook(looks, i);
    EXPECT_EQ(looks.count(), 1100);
    for (int i = 0; i < 1100; ++i) ASSERT_TRUE(looks.Find(Key(i))) << i;
    Time::frameCount = 5001;
    AddLook(looks, 1100);
    EXPECT_LT(looks.count(), 1025);
    EXPECT_TRUE(looks.Find(Key(1100)));
}
