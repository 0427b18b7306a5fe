#include "engine/render/PixelBlend.h"

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <emmintrin.h>
#define NV_BLEND_SSE2 1
#endif

namespace engine::blend {
namespace {
#if NV_BLEND_SSE2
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

void Row(const uint32_t* src, uint32_t* dst, int w) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    const __m128i ff16 = _mm_set1_epi16(0xFF);
    const __m128i alphaLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i a = _mm_srli_epi32(s, 24);
        const __m128i clear = _mm_cmpeq_epi32(a, zero);
        const __m128i opaque = _mm_cmpeq_epi32(a, full);
        const int clearBits = _mm_movemask_epi8(clear);
        if (clearBits == 0xFFFF) continue;  // the soft edges of glows and streaks: common
        __m128i* out = reinterpret_cast<__m128i*>(dst + x);
        if (_mm_movemask_epi8(opaque) == 0xFFFF) {
            _mm_storeu_si128(out, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(out);
        const __m128i a16 = _mm_or_si128(a, _mm_slli_epi32(a, 16));  // a in both halves
        const __m128i aLo = _mm_unpacklo_epi32(a16, a16);            // pixels 0, 1
        const __m128i aHi = _mm_unpackhi_epi32(a16, a16);            // pixels 2, 3
        auto half = [&](__m128i s16, __m128i d16, __m128i a4) {
            const __m128i sm = _mm_or_si128(a4, alphaLanes);
            const __m128i dm = _mm_xor_si128(a4, ff16);
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, sm), 8),
                                 _mm_srli_epi16(_mm_mullo_epi16(d16, dm), 8));
        };
        const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), aLo);
        const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), aHi);
        __m128i r = _mm_packus_epi16(lo, hi);
        r = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, r));
        if (clearBits) r = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, r));
        _mm_storeu_si128(out, r);
    }
    for (; x < w; ++x) dst[x] = OverOne(src[x], dst[x]);
}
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
    for (int y = 0; y < kAhead && y < h; ++y) fetch(y);
    for (int y = 0; y < h; ++y) {
        if (y + kAhead < h) fetch(y + kAhead);
        Row(src + y * srcPitch, dst + y * dstPitch, w);
    }
}

}  // namespace engine::blend
