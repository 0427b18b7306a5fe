#include "engine/render/PixelBlend.h"

#include <algorithm>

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

void ReadRow(const PixelView& view, int y, int x, int n, uint32_t* out) {
    if (view.pixels) {
        std::copy_n(view.pixels + static_cast<long>(y) * view.pitch + x, n, out);
        return;
    }
    const uint32_t* run = view.runs + view.runs[y];
    while (static_cast<int>(run[1]) <= x) run += 2;  // the run holding column x
    for (int at = x, end = x + n; at < end; run += 2) {
        const int to = std::min(static_cast<int>(run[1]), end);
        std::fill(out + (at - x), out + (to - x), run[0]);
        at = to;
    }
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

void StretchedOver(const PixelView& src, const int* srcX, int w, const int* srcY, int h,
                   uint32_t tint, uint32_t* dst, int dstPitch) {
    const uint32_t ta = tint >> 24, tr = (tint >> 16) & 0xFF, tg = (tint >> 8) & 0xFF,
                   tb = tint & 0xFF;
    const bool coloured = (tint & 0xFFFFFF) != 0xFFFFFF;
    // Coloured, then SDL's blend of a coloured copy: colour weighted by alpha, over what is
    // there.
    auto over = [&](uint32_t& at, uint32_t sa, uint32_t sr, uint32_t sg, uint32_t sb) {
        if (coloured) {
            sr = sr * tr / 255;
            sg = sg * tg / 255;
            sb = sb * tb / 255;
        }
        if (ta != 255) sa = sa * ta / 255;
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
    };
    // Sampled on whole source pixels in both directions (a coloured copy at one to one: a
    // see-through card fading, text coloured as it is drawn) every weight but one is zero,
    // and the mix of one pixel is that pixel: the same bytes without the three others.
    bool whole = true;
    for (int x = 0; x < w && whole; ++x) whole = ((srcX[x] >> 8) & 0xFF) == 0;
    for (int y = 0; y < h && whole; ++y) whole = ((srcY[y] >> 8) & 0xFF) == 0;
    if (whole) {
        for (int y = 0; y < h; ++y) {
            const uint32_t* row = src.pixels + (srcY[y] >> 16) * src.pitch;
            uint32_t* out = dst + y * dstPitch;
            for (int x = 0; x < w; ++x) {
                const uint32_t p = row[srcX[x] >> 16];
                if ((p >> 24) == 0) continue;  // clear: nothing to blend
                over(out[x], p >> 24, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            }
        }
        return;
    }
    for (int y = 0; y < h; ++y) {
        const int sy = srcY[y] >> 16, fy = (srcY[y] >> 8) & 0xFF;
        const uint32_t* r0 = src.pixels + sy * src.pitch;
        const uint32_t* r1 = sy + 1 < src.height ? r0 + src.pitch : r0;
        uint32_t* out = dst + y * dstPitch;
        for (int x = 0; x < w; ++x) {
            const int sx = srcX[x] >> 16, fx = (srcX[x] >> 8) & 0xFF;
            const int sx1 = sx + 1 < src.width ? sx + 1 : sx;
            const uint32_t p00 = r0[sx], p01 = r0[sx1], p10 = r1[sx], p11 = r1[sx1];
            if (((p00 | p01 | p10 | p11) >> 24) == 0) continue;  // clear all round
            // Each channel weighted by 8-bit fractions, as SDL's linear stretch does.
            auto mix = [fx, fy](uint32_t a, uint32_t b, uint32_t c, uint32_t d, int shift) {
                const uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF,
                               cc = (c >> shift) & 0xFF, cd = (d >> shift) & 0xFF;
                const uint32_t top = ca * (256 - fx) + cb * fx;
                const uint32_t bottom = cc * (256 - fx) + cd * fx;
                return (top * (256 - fy) + bottom * fy) >> 16;
            };
            over(out[x], mix(p00, p01, p10, p11, 24), mix(p00, p01, p10, p11, 16),
                 mix(p00, p01, p10, p11, 8), mix(p00, p01, p10, p11, 0));
        }
    }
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
    for (int y = 0; y < kAhead && y < h; ++y) fetch(y);
    for (int y = 0; y < h; ++y) {
        if (y + kAhead < h) fetch(y + kAhead);
        Row(src + y * srcPitch, dst + y * dstPitch, w);
    }
}

}  // namespace engine::blend
