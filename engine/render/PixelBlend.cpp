#include "engine/render/PixelBlend.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <emmintrin.h>
#define NV_BLEND_SSE2 1
// GCC and Clang build a function for AVX2 on request; it runs only where the processor has it.
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define NV_BLEND_AVX2 1
#endif
#endif

namespace engine {
uint64_t NewPixelsId() {
    static uint64_t lastId = 0;  // looks and glyph pages are made on the drawing thread
    return ++lastId;
}
}  // namespace engine

namespace engine::blend {
namespace {
#if NV_BLEND_SSE2
#if NV_BLEND_AVX2
bool& WideLanes() {
    static bool use = __builtin_cpu_supports("avx2");
    return use;
}
#endif

// SDL blends through MMX on x86: each channel (s * a >> 8) + (d * (255 - a) >> 8), alpha's
// own as (s * 255 >> 8) + (d * (255 - a) >> 8); a clear source pixel leaves the destination
// and an opaque one replaces it.
inline uint32_t OverOne(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sm = shift == 24 ? 255 : a;
        uint32_t c = (((s >> shift) & 0xFF) * sm >> 8) + (((d >> shift) & 0xFF) * (255 - a) >> 8);
        if (c > 255) c = 255;
        out |= c << shift;
    }
    return out;
}

// Four pixels blended as OverOne blends each; inlined into the wider code too.
__attribute__((always_inline)) inline void OverFour(const uint32_t* src, uint32_t* dst) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i a = _mm_srli_epi32(s, 24);
    const __m128i clear = _mm_cmpeq_epi32(a, zero);
    const __m128i opaque = _mm_cmpeq_epi32(a, _mm_set1_epi32(255));
    const int clearBits = _mm_movemask_epi8(clear);
    if (clearBits == 0xFFFF) return;  // the soft edges of glows and streaks: common
    __m128i* out = reinterpret_cast<__m128i*>(dst);
    if (_mm_movemask_epi8(opaque) == 0xFFFF) {
        _mm_storeu_si128(out, s);
        return;
    }
    const __m128i d = _mm_loadu_si128(out);
    const __m128i a16 = _mm_or_si128(a, _mm_slli_epi32(a, 16));  // a in both halves
    const __m128i aLo = _mm_unpacklo_epi32(a16, a16);            // pixels 0, 1
    const __m128i aHi = _mm_unpackhi_epi32(a16, a16);            // pixels 2, 3
    // Channels unpacked into the high byte of their lanes: the high half of the product is
    // the product shifted down by 8.
    auto half = [&](__m128i s16, __m128i d16, __m128i a4) {
        const __m128i sm = _mm_or_si128(a4, _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0));
        const __m128i dm = _mm_xor_si128(a4, _mm_set1_epi16(0xFF));
        return _mm_add_epi16(_mm_mulhi_epu16(s16, sm), _mm_mulhi_epu16(d16, dm));
    };
    const __m128i lo = half(_mm_unpacklo_epi8(zero, s), _mm_unpacklo_epi8(zero, d), aLo);
    const __m128i hi = half(_mm_unpackhi_epi8(zero, s), _mm_unpackhi_epi8(zero, d), aHi);
    __m128i r = _mm_packus_epi16(lo, hi);
    r = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, r));
    if (clearBits) r = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, r));
    _mm_storeu_si128(out, r);
}

void Row(const uint32_t* src, uint32_t* dst, int w) {
    int x = 0;
    for (; x + 4 <= w; x += 4) OverFour(src + x, dst + x);
    for (; x < w; ++x) dst[x] = OverOne(src[x], dst[x]);
}

#if NV_BLEND_AVX2
// The same eight pixels at a time where the processor has AVX2: each 128-bit half does what
// the four-wide step does.
__attribute__((target("avx2"), always_inline)) inline __m256i HalfWide(__m256i s16, __m256i d16,
                                                                       __m256i a4) {
    const __m256i sm = _mm256_or_si256(
        a4, _mm256_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0));
    const __m256i dm = _mm256_xor_si256(a4, _mm256_set1_epi16(0xFF));
    return _mm256_add_epi16(_mm256_mulhi_epu16(s16, sm), _mm256_mulhi_epu16(d16, dm));
}

__attribute__((target("avx2"))) void RowWide(const uint32_t* src, uint32_t* dst, int w) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi32(255);
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        const __m256i a = _mm256_srli_epi32(s, 24);
        const __m256i clear = _mm256_cmpeq_epi32(a, zero);
        const __m256i opaque = _mm256_cmpeq_epi32(a, full);
        const int clearBits = _mm256_movemask_epi8(clear);
        if (clearBits == -1) continue;
        __m256i* out = reinterpret_cast<__m256i*>(dst + x);
        if (_mm256_movemask_epi8(opaque) == -1) {
            _mm256_storeu_si256(out, s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(out);
        const __m256i a16 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        const __m256i aLo = _mm256_unpacklo_epi32(a16, a16);  // pixels 0, 1 and 4, 5
        const __m256i aHi = _mm256_unpackhi_epi32(a16, a16);  // pixels 2, 3 and 6, 7
        const __m256i lo =
            HalfWide(_mm256_unpacklo_epi8(zero, s), _mm256_unpacklo_epi8(zero, d), aLo);
        const __m256i hi =
            HalfWide(_mm256_unpackhi_epi8(zero, s), _mm256_unpackhi_epi8(zero, d), aHi);
        __m256i r = _mm256_packus_epi16(lo, hi);
        r = _mm256_blendv_epi8(r, s, opaque);
        if (clearBits) r = _mm256_blendv_epi8(r, d, clear);
        _mm256_storeu_si256(out, r);
    }
    // The rest here too: a call to SSE code with the upper halves dirty would slow every
    // instruction of it, and of whatever ran after it.
    if (x + 4 <= w) {
        OverFour(src + x, dst + x);
        x += 4;
    }
    for (; x < w; ++x) dst[x] = OverOne(src[x], dst[x]);
}
#endif
#else
// Elsewhere SDL blends in plain C: d + ((s - d) * a >> 8), red and blue together; alpha
// becomes a + (da * (255 - a) >> 8).
inline uint32_t OverOne(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const uint32_t s1 = s & 0xFF00FF, d1 = d & 0xFF00FF;
    const uint32_t rb = (d1 + ((s1 - d1) * a >> 8)) & 0xFF00FF;
    const uint32_t s2 = s & 0xFF00, d2 = d & 0xFF00;
    const uint32_t g = (d2 + ((s2 - d2) * a >> 8)) & 0xFF00;
    const uint32_t da = a + ((d >> 24) * (a ^ 0xFF) >> 8);
    return rb | g | (da << 24);
}

void Row(const uint32_t* src, uint32_t* dst, int w) {
    for (int x = 0; x < w; ++x) {
        const uint32_t s = src[x];
        if (s >> 24) dst[x] = OverOne(s, dst[x]);
    }
}
#endif
}  // namespace

namespace {
// Calls `span(colour, from, to)` for each run of a row kept as runs that covers columns x to
// x + n, cut to them, from `run` (a run of that row at or before column x) on; `run` is left
// at the run holding the last column, which may go on past them.
template <typename Span>
void ForRuns(const uint32_t*& run, int x, int n, Span span) {
    if (n <= 0) return;
    while (static_cast<int>(run[1]) <= x) run += 2;  // the run holding column x
    for (int at = x, end = x + n;;) {
        const int to = std::min(static_cast<int>(run[1]), end);
        span(run[0], at, to);
        if (to == end) return;
        at = to;
        run += 2;
    }
}

const uint32_t* FirstRun(const PixelView& view, int y) {
    return view.runs + view.runs[y];
}
}  // namespace

void ReadRow(const PixelView& view, int y, int x, int n, uint32_t* out) {
    if (view.pixels) {
        std::copy_n(view.pixels + static_cast<long>(y) * view.pitch + x, n, out);
        return;
    }
    RunReader(view, y).Read(x, n, out);
}

RunReader::RunReader(const PixelView& view, int y) : run_(FirstRun(view, y)) {}

void RunReader::Read(int x, int n, uint32_t* out) {
    ForRuns(run_, x, n, [&](uint32_t colour, int from, int to) {
        std::fill(out + (from - x), out + (to - x), colour);
    });
}

void StretchSteps(int size, int span, int first, int count, bool mirrored, int* out) {
    // Centre to centre: source position (i + 0.5) * size / span - 0.5, held inside the picture.
    const int64_t step = (static_cast<int64_t>(size) << 16) / span;
    const int64_t last = static_cast<int64_t>(size - 1) << 16;
    for (int k = 0; k < count; ++k) {
        const int i = mirrored ? span - 1 - (first + k) : first + k;
        int64_t p = (2 * i + 1) * step / 2 - 32768;
        out[k] = static_cast<int>(p < 0 ? 0 : p > last ? last : p);
    }
}

namespace {
// A coloured copy's tint, split into the bytes it multiplies by.
struct Tint {
    uint32_t a, r, g, b;
    bool coloured;
    bool white;  // opaque white: the tint changes nothing
    explicit Tint(uint32_t argb)
        : a(argb >> 24),
          r((argb >> 16) & 0xFF),
          g((argb >> 8) & 0xFF),
          b(argb & 0xFF),
          coloured((argb & 0xFFFFFF) != 0xFFFFFF),
          white(a == 255 && !coloured) {}
};

// Coloured, then SDL's blend of a coloured copy: colour weighted by alpha, over what is
// there (whose top byte it clears).
inline void TintedOver(uint32_t& at, const Tint& t, uint32_t sa, uint32_t sr, uint32_t sg,
                       uint32_t sb) {
    if (t.coloured) {
        sr = sr * t.r / 255;
        sg = sg * t.g / 255;
        sb = sb * t.b / 255;
    }
    if (t.a != 255) sa = sa * t.a / 255;
    if (sa == 0) return;
    const uint32_t d = at;
    if (sa < 255) {
        sr = sr * sa / 255;
        sg = sg * sa / 255;
        sb = sb * sa / 255;
    }
    const uint32_t keep = 255 - sa;
    const uint32_t dr = sr + keep * ((d >> 16) & 0xFF) / 255;
    const uint32_t dg = sg + keep * ((d >> 8) & 0xFF) / 255;
    const uint32_t db = sb + keep * (d & 0xFF) / 255;
    at = dr << 16 | dg << 8 | db;
}

inline void TintedOver(uint32_t& at, const Tint& t, uint32_t p) {
    TintedOver(at, t, p >> 24, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// Each channel of four source pixels weighted by 8-bit fractions, as SDL's linear stretch does.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t fx, uint32_t fy,
                    int shift) {
    const uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF, cc = (c >> shift) & 0xFF,
                   cd = (d >> shift) & 0xFF;
    const uint32_t top = ca * (256 - fx) + cb * fx;
    const uint32_t bottom = cc * (256 - fx) + cd * fx;
    return (top * (256 - fy) + bottom * fy) >> 16;
}

// One destination pixel of a stretch mixed from its four source neighbours (rows r0, r1 at
// vertical fraction fy; `srcX` its 16.16 column, the right neighbour held at the edge).
inline void MixedOver(uint32_t& at, const Tint& t, const uint32_t* r0, const uint32_t* r1, int srcX,
                      int srcWidth, uint32_t fy) {
    const int sx = srcX >> 16;
    const uint32_t fx = (srcX >> 8) & 0xFF;
    const int sx1 = sx + 1 < srcWidth ? sx + 1 : sx;
    const uint32_t p00 = r0[sx], p01 = r0[sx1], p10 = r1[sx], p11 = r1[sx1];
    if (((p00 | p01 | p10 | p11) >> 24) == 0) return;  // clear all round
    TintedOver(at, t, Mix(p00, p01, p10, p11, fx, fy, 24), Mix(p00, p01, p10, p11, fx, fy, 16),
               Mix(p00, p01, p10, p11, fx, fy, 8), Mix(p00, p01, p10, p11, fx, fy, 0));
}

// Columns x on of a row sampled on whole source pixels, one at a time.
inline void WholeFrom(const uint32_t* row, const int* srcX, int x, int w, const Tint& t,
                      uint32_t* out) {
    for (; x < w; ++x) {
        const uint32_t p = row[srcX[x] >> 16];
        if (p >> 24) TintedOver(out[x], t, p);
    }
}

// A premultiplied colour c over d, d weighted by `keep` (SDL's blended fill of one pixel).
inline uint32_t KeptUnder(uint32_t c, uint32_t keep, uint32_t d) {
    return (((c >> 16) & 0xFF) + keep * ((d >> 16) & 0xFF) / 255) << 16 |
           (((c >> 8) & 0xFF) + keep * ((d >> 8) & 0xFF) / 255) << 8 |
           ((c & 0xFF) + keep * (d & 0xFF) / 255);
}

// A pixel's channels multiplied by the tint's bytes, divided by 255.
inline uint32_t TintedPixel(uint32_t p, const Tint& t) {
    return ((p >> 24) * t.a / 255) << 24 | (((p >> 16) & 0xFF) * t.r / 255) << 16 |
           (((p >> 8) & 0xFF) * t.g / 255) << 8 | (p & 0xFF) * t.b / 255;
}

#if NV_BLEND_SSE2
// The same sums several pixels at a time, each channel in a 16-bit lane. Every product is of a
// byte and at most 256, so 16 bits hold it, and every division by 255 is of at most 255 x 255:
// the high half of x * 0x8081, shifted right by 7, is exactly x / 255 for every 16-bit x.
inline __m128i Div255(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// b, g, r, a of a tint, for two pixels' 16-bit lanes.
inline __m128i TintBytes(const Tint& t) {
    return _mm_set_epi16(static_cast<short>(t.a), static_cast<short>(t.r), static_cast<short>(t.g),
                         static_cast<short>(t.b), static_cast<short>(t.a), static_cast<short>(t.r),
                         static_cast<short>(t.g), static_cast<short>(t.b));
}

struct TintLanes {
    __m128i tint;  // white multiplies by 255 and divides back
    bool white;
    __m128i full = _mm_set1_epi16(255);
    __m128i zero = _mm_setzero_si128();
    explicit TintLanes(const Tint& t) : tint(TintBytes(t)), white(t.white) {}
};

// Two sources (16-bit lanes) coloured, weighted by their alpha and over two destinations.
// Returns the tinted sources in `tinted` (their alpha says which to leave alone).
inline __m128i OverTwo(__m128i s, __m128i d, const TintLanes& k, __m128i& tinted) {
    if (!k.white) s = Div255(_mm_mullo_epi16(s, k.tint));
    tinted = s;
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)),
                                          _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i c = Div255(_mm_mullo_epi16(s, a));
    return _mm_add_epi16(c, Div255(_mm_mullo_epi16(d, _mm_sub_epi16(k.full, a))));
}

// The blended pixels (bytes, top byte cleared) where their tinted source has any alpha, the
// destination's own pixels where it has none.
inline __m128i Chosen(__m128i d, __m128i blended, __m128i tintedSources) {
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
    const __m128i leave = _mm_cmpeq_epi32(_mm_srli_epi32(tintedSources, 24), _mm_setzero_si128());
    return _mm_or_si128(_mm_and_si128(leave, d),
                        _mm_andnot_si128(leave, _mm_and_si128(blended, rgb)));
}

// Four sources over the four destination pixels at `out`.
inline void OverFour(__m128i lo, __m128i hi, uint32_t* out, const TintLanes& k) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    __m128i tintedLo, tintedHi;
    const __m128i rLo = OverTwo(lo, _mm_unpacklo_epi8(d, k.zero), k, tintedLo);
    const __m128i rHi = OverTwo(hi, _mm_unpackhi_epi8(d, k.zero), k, tintedHi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     Chosen(d, _mm_packus_epi16(rLo, rHi), _mm_packus_epi16(tintedLo, tintedHi)));
}

inline bool AllClear(__m128i p) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(p, 24), _mm_setzero_si128())) == 0xFFFF;
}

// A row's w pixels side by side, coloured and blended over `out`.
void TintedRow(const uint32_t* row, int w, const Tint& t, uint32_t* out) {
    const TintLanes k(t);
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        if (AllClear(p)) continue;  // nothing to blend
        OverFour(_mm_unpacklo_epi8(p, k.zero), _mm_unpackhi_epi8(p, k.zero), out + x, k);
    }
    for (; x < w; ++x)
        if (row[x] >> 24) TintedOver(out[x], t, row[x]);
}

// Sampled on whole source pixels, wherever the steps fall: each pixel is its source's.
void WholeRow(const uint32_t* row, const int* srcX, int w, const Tint& t, uint32_t* out) {
    const TintLanes k(t);
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        const __m128i p = _mm_set_epi32(
            static_cast<int>(row[srcX[x + 3] >> 16]), static_cast<int>(row[srcX[x + 2] >> 16]),
            static_cast<int>(row[srcX[x + 1] >> 16]), static_cast<int>(row[srcX[x] >> 16]));
        if (AllClear(p)) continue;
        OverFour(_mm_unpacklo_epi8(p, k.zero), _mm_unpackhi_epi8(p, k.zero), out + x, k);
    }
    WholeFrom(row, srcX, x, w, t, out);
}

// Mixed down from a top and a bottom row's channels (16-bit lanes), each split into a byte and
// a remainder so the sums stay within 16 bits: with top = 256 th + tl,
// (top (256 - fy) + bottom fy) >> 16 is (H + (L >> 8)) >> 8, H and L the mixes of the parts.
inline __m128i MixDown(__m128i top, __m128i bottom, __m128i wy0, __m128i wy1) {
    const __m128i low = _mm_set1_epi16(0xFF);
    const __m128i h = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(top, 8), wy0),
                                    _mm_mullo_epi16(_mm_srli_epi16(bottom, 8), wy1));
    const __m128i l = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(top, low), wy0),
                                    _mm_mullo_epi16(_mm_and_si128(bottom, low), wy1));
    return _mm_srli_epi16(_mm_add_epi16(h, _mm_srli_epi16(l, 8)), 8);
}

// What a destination column takes from its source row, worked out once for all rows.
struct alignas(16) Column {
    __m128i wx;  // 256 - fx in the left neighbour's lanes, fx in the right one's
    int sx;      // the left neighbour's column
    bool held;   // the picture's last column: the right neighbour is the left one
};

// Kept between frames: the columns of the widest stretch so far.
std::vector<Column>& ColumnRoom() {
    thread_local std::vector<Column> room;
    return room;
}

const Column* Columns(const int* srcX, int w, int srcWidth) {
    std::vector<Column>& room = ColumnRoom();
    if (room.size() < static_cast<size_t>(w)) room.resize(static_cast<size_t>(w));
    // A pixel's left and right neighbours are adjacent words: one load takes both, and their
    // channels are weighted 256 - fx (left, low lanes) and fx (right, high lanes).
    const __m128i leftBase = _mm_set_epi16(0, 0, 0, 0, 256, 256, 256, 256);
    const __m128i leftNeg = _mm_set_epi16(0, 0, 0, 0, -1, -1, -1, -1);
    for (int x = 0; x < w; ++x) {
        const __m128i f = _mm_set1_epi16(static_cast<short>((srcX[x] >> 8) & 0xFF));
        room[x].wx = _mm_add_epi16(leftBase, _mm_sub_epi16(_mm_xor_si128(f, leftNeg), leftNeg));
        room[x].sx = srcX[x] >> 16;
        room[x].held = room[x].sx + 1 >= srcWidth;
    }
    return room.data();
}

void MixedRow(const uint32_t* r0, const uint32_t* r1, const Column* cols, const int* srcX, int w,
              int srcWidth, uint32_t fy, const Tint& t, uint32_t* out) {
    const TintLanes k(t);
    const __m128i wy0 = _mm_set1_epi16(static_cast<short>(256 - fy));
    const __m128i wy1 = _mm_set1_epi16(static_cast<short>(fy));
    auto load = [](const uint32_t* at) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
    };
    int x = 0;
    while (x < w) {
        // Two pixels at a time while both have a right neighbour inside the picture.
        if (x + 2 > w || cols[x].held || cols[x + 1].held) {
            MixedOver(out[x], t, r0, r1, srcX[x], srcWidth, fy);
            ++x;
            continue;
        }
        const __m128i a0 = load(r0 + cols[x].sx), b0 = load(r1 + cols[x].sx);
        const __m128i a1 = load(r0 + cols[x + 1].sx), b1 = load(r1 + cols[x + 1].sx);
        // Alpha bytes 3 and 7 of all eight neighbours: clear all round, nothing to blend.
        const __m128i any = _mm_or_si128(_mm_or_si128(a0, b0), _mm_or_si128(a1, b1));
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(any, k.zero)) & 0x88) != 0x88) {
            const __m128i t0 = _mm_mullo_epi16(_mm_unpacklo_epi8(a0, k.zero), cols[x].wx);
            const __m128i d0 = _mm_mullo_epi16(_mm_unpacklo_epi8(b0, k.zero), cols[x].wx);
            const __m128i t1 = _mm_mullo_epi16(_mm_unpacklo_epi8(a1, k.zero), cols[x + 1].wx);
            const __m128i d1 = _mm_mullo_epi16(_mm_unpacklo_epi8(b1, k.zero), cols[x + 1].wx);
            // Weighted left and right halves summed: the two pixels' top and bottom rows.
            const __m128i top =
                _mm_add_epi16(_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1));
            const __m128i bottom =
                _mm_add_epi16(_mm_unpacklo_epi64(d0, d1), _mm_unpackhi_epi64(d0, d1));
            const __m128i d = load(out + x);
            __m128i tinted;
            const __m128i r =
                OverTwo(MixDown(top, bottom, wy0, wy1), _mm_unpacklo_epi8(d, k.zero), k, tinted);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x),
                             Chosen(d, _mm_packus_epi16(r, r), _mm_packus_epi16(tinted, tinted)));
        }
        x += 2;
    }
}

#if NV_BLEND_AVX2
// The mixed row four pixels at a time in lanes twice as wide: each 128-bit half holds two
// pixels and does what the two-pixel step above does.
#define NV_AVX2 __attribute__((target("avx2"), always_inline)) inline
NV_AVX2 __m256i Div255Wide(__m256i x) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))),
                             7);
}

NV_AVX2 __m256i Both(const void* lo, const void* hi) {
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadl_epi64(static_cast<const __m128i*>(lo))),
        _mm_loadl_epi64(static_cast<const __m128i*>(hi)), 1);
}

NV_AVX2 __m256i BothWeights(const Column& lo, const Column& hi) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(lo.wx), hi.wx, 1);
}

// Each half's low eight bytes, the two halves' pixels side by side.
NV_AVX2 __m128i Halves(__m256i v) {
    return _mm_unpacklo_epi64(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
}

__attribute__((target("avx2"))) void MixedRowWide(const uint32_t* r0, const uint32_t* r1,
                                                  const Column* cols, const int* srcX, int w,
                                                  int srcWidth, uint32_t fy, const Tint& t,
                                                  uint32_t* out) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i low = _mm256_set1_epi16(0xFF);
    const __m128i tintHalf = TintBytes(t);
    const __m256i tint = _mm256_inserti128_si256(_mm256_castsi128_si256(tintHalf), tintHalf, 1);
    const __m256i wy0 = _mm256_set1_epi16(static_cast<short>(256 - fy));
    const __m256i wy1 = _mm256_set1_epi16(static_cast<short>(fy));
    int x = 0;
    while (x < w) {
        if (x + 4 > w || cols[x].held || cols[x + 1].held || cols[x + 2].held || cols[x + 3].held) {
            _mm256_zeroupper();  // MixedOver is SSE code: dirty upper halves would slow it
            MixedOver(out[x], t, r0, r1, srcX[x], srcWidth, fy);
            ++x;
            continue;
        }
        // Pixels 0 and 2 in one register, 1 and 3 in the other: each half as the narrow step.
        const __m256i a02 = Both(r0 + cols[x].sx, r0 + cols[x + 2].sx);
        const __m256i b02 = Both(r1 + cols[x].sx, r1 + cols[x + 2].sx);
        const __m256i a13 = Both(r0 + cols[x + 1].sx, r0 + cols[x + 3].sx);
        const __m256i b13 = Both(r1 + cols[x + 1].sx, r1 + cols[x + 3].sx);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(a02, b02), _mm256_or_si256(a13, b13));
        if ((_mm256_movemask_epi8(_mm256_cmpeq_epi8(any, zero)) & 0x00880088) == 0x00880088) {
            x += 4;  // clear all round
            continue;
        }
        const __m256i w02 = BothWeights(cols[x], cols[x + 2]);
        const __m256i w13 = BothWeights(cols[x + 1], cols[x + 3]);
        const __m256i t02 = _mm256_mullo_epi16(_mm256_unpacklo_epi8(a02, zero), w02);
        const __m256i d02 = _mm256_mullo_epi16(_mm256_unpacklo_epi8(b02, zero), w02);
        const __m256i t13 = _mm256_mullo_epi16(_mm256_unpacklo_epi8(a13, zero), w13);
        const __m256i d13 = _mm256_mullo_epi16(_mm256_unpacklo_epi8(b13, zero), w13);
        // Halves: pixels 0, 1 and 2, 3.
        const __m256i top =
            _mm256_add_epi16(_mm256_unpacklo_epi64(t02, t13), _mm256_unpackhi_epi64(t02, t13));
        const __m256i bottom =
            _mm256_add_epi16(_mm256_unpacklo_epi64(d02, d13), _mm256_unpackhi_epi64(d02, d13));
        const __m256i hm = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(top, 8), wy0),
                                            _mm256_mullo_epi16(_mm256_srli_epi16(bottom, 8), wy1));
        const __m256i lm = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(top, low), wy0),
                                            _mm256_mullo_epi16(_mm256_and_si256(bottom, low), wy1));
        __m256i src = _mm256_srli_epi16(_mm256_add_epi16(hm, _mm256_srli_epi16(lm, 8)), 8);
        if (!t.white) src = Div255Wide(_mm256_mullo_epi16(src, tint));
        const __m256i a = _mm256_shufflehi_epi16(
            _mm256_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        const __m256i r = _mm256_add_epi16(
            Div255Wide(_mm256_mullo_epi16(src, a)),
            Div255Wide(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(d), _mm256_sub_epi16(full, a))));
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out + x),
            Chosen(d, Halves(_mm256_packus_epi16(r, r)), Halves(_mm256_packus_epi16(src, src))));
        x += 4;
    }
}
#undef NV_AVX2

#endif

// A run's one premultiplied colour over n destination pixels, what is there weighted by `keep`.
void SpanOver(uint32_t c, uint32_t keep, uint32_t* out, int n) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i c16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(c)), zero);
    const __m128i keep16 = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(out + x);
        const __m128i d = _mm_loadu_si128(at);
        const __m128i lo =
            _mm_add_epi16(c16, Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep16)));
        const __m128i hi =
            _mm_add_epi16(c16, Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep16)));
        _mm_storeu_si128(at, _mm_and_si128(_mm_packus_epi16(lo, hi), rgb));
    }
    for (; x < n; ++x) out[x] = KeptUnder(c, keep, out[x]);
}

// Each pixel's channels multiplied by the tint's bytes, divided by 255.
void TintPixels(uint32_t* px, int n, const Tint& t) {
    const __m128i zero = _mm_setzero_si128(), tint = TintBytes(t);
    auto tinted = [&](__m128i v) { return Div255(_mm_mullo_epi16(v, tint)); };
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(px + x);
        const __m128i p = _mm_loadu_si128(at);
        _mm_storeu_si128(at, _mm_packus_epi16(tinted(_mm_unpacklo_epi8(p, zero)),
                                              tinted(_mm_unpackhi_epi8(p, zero))));
    }
    for (; x < n; ++x) px[x] = TintedPixel(px[x], t);
}
#else
void SpanOver(uint32_t c, uint32_t keep, uint32_t* out, int n) {
    for (int x = 0; x < n; ++x) out[x] = KeptUnder(c, keep, out[x]);
}

void TintPixels(uint32_t* px, int n, const Tint& t) {
    for (int x = 0; x < n; ++x) px[x] = TintedPixel(px[x], t);
}

void TintedRow(const uint32_t* row, int w, const Tint& t, uint32_t* out) {
    for (int x = 0; x < w; ++x)
        if (row[x] >> 24) TintedOver(out[x], t, row[x]);
}

void WholeRow(const uint32_t* row, const int* srcX, int w, const Tint& t, uint32_t* out) {
    WholeFrom(row, srcX, 0, w, t, out);
}

struct Column {};
const Column* Columns(const int*, int, int) {
    return nullptr;
}

void MixedRow(const uint32_t* r0, const uint32_t* r1, const Column*, const int* srcX, int w,
              int srcWidth, uint32_t fy, const Tint& t, uint32_t* out) {
    for (int x = 0; x < w; ++x) MixedOver(out[x], t, r0, r1, srcX[x], srcWidth, fy);
}
#endif

// One source pixel coloured and blended over n destination pixels: tinted once, its alpha and
// weight the same along them.
void TintedSpan(uint32_t p, const Tint& t, uint32_t* out, int n) {
    uint32_t c = 0;  // over black: the tinted colour itself, weighted by its alpha
    TintedOver(c, t, p);
    uint32_t sa = p >> 24;
    if (t.a != 255) sa = sa * t.a / 255;
    if (sa == 255)
        std::fill(out, out + n, c);
    else if (sa != 0)
        SpanOver(c, 255 - sa, out, n);
}
}  // namespace

void StretchedOver(const PixelView& src, const int* srcX, int w, const int* srcY, int h,
                   uint32_t tint, uint32_t* dst, int dstPitch) {
    const Tint t(tint);
    // Sampled on whole source pixels in both directions (a coloured copy at one to one: a
    // see-through card fading, text coloured as it is drawn) every weight but one is zero,
    // and the mix of one pixel is that pixel: the same bytes without the three others.
    bool whole = true;
    for (int x = 0; x < w && whole; ++x) whole = ((srcX[x] >> 8) & 0xFF) == 0;
    for (int y = 0; y < h && whole; ++y) whole = ((srcY[y] >> 8) & 0xFF) == 0;
    bool adjacent = whole && w > 0;
    for (int x = 1; x < w && adjacent; ++x) adjacent = srcX[x] == srcX[x - 1] + (1 << 16);
    const Column* cols = whole ? nullptr : Columns(srcX, w, src.width);
    for (int y = 0; y < h; ++y) {
        const int sy = srcY[y] >> 16;
        const uint32_t* r0 = src.pixels + sy * src.pitch;
        uint32_t* out = dst + y * dstPitch;
        if (adjacent) {
            TintedRow(r0 + (srcX[0] >> 16), w, t, out);
            continue;
        }
        if (whole) {
            WholeRow(r0, srcX, w, t, out);
            continue;
        }
        const uint32_t* r1 = sy + 1 < src.height ? r0 + src.pitch : r0;
        const uint32_t fy = (srcY[y] >> 8) & 0xFF;
#if NV_BLEND_AVX2
        if (WideLanes()) {
            MixedRowWide(r0, r1, cols, srcX, w, src.width, fy, t, out);
            continue;
        }
#endif
        MixedRow(r0, r1, cols, srcX, w, src.width, fy, t, out);
    }
}

bool UseWideLanes(bool use) {
#if NV_BLEND_AVX2
    static const bool has = WideLanes();
    return WideLanes() = use && has;
#else
    (void)use;
    return false;
#endif
}

void TintedCopy(const PixelView& view, int x, int y, int w, int h, uint32_t tint, uint32_t* dst,
                int dstPitch) {
    const Tint t(tint);
    for (int r = 0; r < h; ++r) {
        uint32_t* out = dst + static_cast<long>(r) * dstPitch;
        if (view.pixels) {
            TintedRow(view.pixels + static_cast<long>(y + r) * view.pitch + x, w, t, out);
            continue;
        }
        const uint32_t* run = FirstRun(view, y + r);
        ForRuns(run, x, w, [&](uint32_t colour, int from, int to) {
            TintedSpan(colour, t, out + (from - x), to - from);
        });
    }
}

void FillOver(uint32_t argb, uint32_t* dst, int dstPitch, int w, int h) {
    // A white pixel coloured: the colour weighted by its alpha, the same sums.
    const Tint t(argb);
    for (int y = 0; y < h; ++y)
        TintedSpan(0xFFFFFFFFu, t, dst + static_cast<long>(y) * dstPitch, w);
}

void TintRow(uint32_t* pixels, int n, uint32_t argb) {
    TintPixels(pixels, n, Tint(argb));
}

void Over(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int w, int h) {
    // The frame is larger than the caches and the rows of a picture are far apart in it, so
    // the processor does not fetch them ahead by itself: asking for rows a few ahead keeps the
    // blending from waiting on memory, most of its time otherwise.
    constexpr int kAhead = 4;
    auto fetch = [&](int y) {
        const char* d = reinterpret_cast<const char*>(dst + y * dstPitch);
        const char* s = reinterpret_cast<const char*>(src + y * srcPitch);
        for (int b = 0; b < w * 4; b += 64) {
            __builtin_prefetch(d + b, 1);
            __builtin_prefetch(s + b, 0);
        }
        __builtin_prefetch(d + w * 4 - 1, 1);
        __builtin_prefetch(s + w * 4 - 1, 0);
    };
#if NV_BLEND_AVX2
    auto* const row = WideLanes() ? RowWide : Row;
#else
    auto* const row = Row;
#endif
    for (int y = 0; y < kAhead && y < h; ++y) fetch(y);
    for (int y = 0; y < h; ++y) {
        if (y + kAhead < h) fetch(y + kAhead);
        row(src + y * srcPitch, dst + y * dstPitch, w);
    }
}

}  // namespace engine::blend
