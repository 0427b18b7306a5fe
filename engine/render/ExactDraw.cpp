#include "engine/render/ExactDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ExactRasters.h"
#include "engine/render/SpriteBatch.h"

namespace engine {
namespace {
// Whole pixels of the same size wherever the rectangle sits, so a moving picture keeps one
// look.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};
PixelRect Snap(Vec2 a, Vec2 b) {
    const float x0 = std::fmin(a.x, b.x), x1 = std::fmax(a.x, b.x);
    const float y0 = std::fmin(a.y, b.y), y1 = std::fmax(a.y, b.y);
    PixelRect r;
    r.w = static_cast<int>(std::lround(x1 - x0));
    r.h = static_cast<int>(std::lround(y1 - y0));
    r.x = static_cast<int>(std::lround((x0 + x1 - r.w) * 0.5f));
    r.y = static_cast<int>(std::lround((y0 + y1 - r.h) * 0.5f));
    return r;
}

void Copy(SpriteBatch& batch, SDL_Texture* texture, const PixelRect& r, int width, float u1,
          Color color) {
    const float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
    const float x1 = x0 + width, y1 = y0 + r.h;
    batch.Quad(texture, {x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {0, 0}, {u1, 1}, color);
}

// The look's own pixels, its first `width` columns, whole or as its parts; false when the
// frame is not the engine's to write.
bool CopyOwn(SpriteBatch& batch, const Sprite::ExactLook& look, const PixelRect& r, int width,
             Color color) {
    if (!batch.writesPixels()) return false;
    if (!look.spans) return batch.CopyPixels(look.pixels, {0, 0, width, r.h}, r.x, r.y, color);
    for (int i = 0; i < look.spanCount; ++i) {
        const PixelSpan& s = look.spans[i];
        const int w = std::min(s.w, width - s.x);
        if (w <= 0) continue;
        if (s.pixels)
            batch.CopyPixels(s.View(look.pixels.opaque), {0, 0, w, s.h}, r.x + s.x, r.y + s.y,
                             color);
        else
            batch.CopyPixels(look.pixels, {s.x, s.y, w, s.h}, r.x + s.x, r.y + s.y, color);
    }
    return true;
}

// A whole look, or only its parts that hold something; false when it cannot be drawn here
// (own pixels on a frame the engine does not write).
bool CopyLook(SpriteBatch& batch, const Sprite::ExactLook& look, const PixelRect& r, Color color) {
    if (look.pixels) return CopyOwn(batch, look, r, r.w, color);
    if (!look.spans) {
        Copy(batch, look.texture, r, r.w, 1, color);
        return true;
    }
    // The renderer cuts the source at whole pixels: texture coordinates a quarter pixel in
    // land on the part's own pixels.
    const float w = static_cast<float>(r.w), h = static_cast<float>(r.h);
    for (int i = 0; i < look.spanCount; ++i) {
        const PixelSpan& s = look.spans[i];
        const float x0 = static_cast<float>(r.x + s.x), y0 = static_cast<float>(r.y + s.y);
        const float x1 = x0 + s.w, y1 = y0 + s.h;
        const Vec2 uv0{(s.x + 0.25f) / w, (s.y + 0.25f) / h};
        // SDL turns down texture coordinates past 1; the far edge needs no quarter.
        const Vec2 uv1{std::fmin(1.0f, (s.x + s.w + 0.25f) / w),
                       std::fmin(1.0f, (s.y + s.h + 0.25f) / h)};
        batch.Quad(look.texture, {x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, uv0, uv1, color);
    }
    return true;
}

Color Drawn(const Sprite::ExactLook& look, Color color) {
    return look.tinted ? Color::White() : color;
}

// A look of the engine's own pixels stretched from `a` to `b`, whole or as its parts.
bool Stretch(SpriteBatch& batch, const Sprite::ExactLook& look, Vec2 a, Vec2 b, Color color) {
    if (!look.spans) return batch.DrawScaled(look.pixels, a, b, color);
    return batch.DrawScaledParts(look.pixels, look.spans, look.spanCount, a, b, color);
}

// While the picture's size keeps changing, a look of a size close to it stretched over the
// rectangle (the look is mirrored already); false when there is none to stretch.
bool DrawNear(SpriteBatch& batch, Sprite& picture, const PixelRect& r, Color color, bool mirrorX,
              bool mirrorY) {
    if (!batch.writesPixels()) return false;
    const Sprite::ExactLook look = picture.ExactNear(r.w, r.h, color, mirrorX, mirrorY);
    if (!look.pixels) return false;
    const Vec2 a{static_cast<float>(r.x), static_cast<float>(r.y)};
    const Vec2 b{static_cast<float>(r.x + r.w), static_cast<float>(r.y + r.h)};
    return Stretch(batch, look, a, b, Drawn(look, color));
}
}  // namespace

bool DrawExact(SpriteBatch& batch, Sprite* picture, Vec2 topLeft, Vec2 bottomRight, Color color,
               bool mirrorX, bool mirrorY, float fill) {
    if (!Sprite::DrawsExact()) return false;
    const PixelRect r = Snap(topLeft, bottomRight);
    if (r.w <= 0 || r.h <= 0) return true;  // less than half a pixel: nothing to see
    const int width = fill >= 1 ? r.w : static_cast<int>(std::lround(r.w * fill));
    if (width <= 0) return true;
    if (!picture) {  // a plain rectangle: filled by the engine where it writes the frame
        const Vec2 a{static_cast<float>(r.x), static_cast<float>(r.y)};
        if (!batch.FillPixels(a, a + Vec2{static_cast<float>(width), static_cast<float>(r.h)},
                              color))
            Copy(batch, nullptr, r, width, 1, color);
        return true;
    }
    if (fill < 1 && mirrorX) return false;
    const Sprite::ExactLook look = picture->Exact(r.w, r.h, color, mirrorX, mirrorY);
    if (!look) return fill >= 1 && DrawNear(batch, *picture, r, color, mirrorX, mirrorY);
    if (width == r.w) return CopyLook(batch, look, r, Drawn(look, color));
    if (look.pixels) return CopyOwn(batch, look, r, width, Drawn(look, color));
    // The renderer cuts the source at whole pixels: a quarter pixel past the edge keeps it.
    Copy(batch, look.texture, r, width, (width + 0.25f) / r.w, Drawn(look, color));
    return true;
}

bool DrawExactSliced(SpriteBatch& batch, Sprite& picture, Vec2 topLeft, Vec2 bottomRight,
                     const Sprite::Slices& slices, Color color) {
    if (!Sprite::DrawsExact()) return false;
    const PixelRect r = Snap(topLeft, bottomRight);
    if (r.w <= 0 || r.h <= 0) return true;
    const Sprite::ExactLook look = picture.ExactSliced(r.w, r.h, slices, color);
    if (!look) return false;
    return CopyLook(batch, look, r, Drawn(look, color));
}

bool DrawExactTurned(SpriteBatch& batch, Sprite& picture, Vec2 topLeft, Vec2 topRight,
                     Vec2 bottomLeft, Color color) {
    if (!Sprite::DrawsExact()) return false;
    const Vec2 across = topRight - topLeft, down = bottomLeft - topLeft;
    if (across.x * down.y - across.y * down.x <= 0) return false;  // mirrored
    // Lengths in steps of four pixels: a streak stretching as it flies keeps a few looks.
    auto steps = [](float length) {
        const int n = static_cast<int>(std::lround(length));
        return n <= 16 ? n : (n + 2) / 4 * 4;
    };
    const int w = steps(across.Length()), h = steps(down.Length());
    if (w <= 0 || h <= 0) return true;
    int boxW = 0, boxH = 0;
    const Sprite::ExactLook look =
        picture.ExactTurned(w, h, std::atan2(across.y, across.x), color, boxW, boxH);
    if (!look) return false;
    const Vec2 centre = topLeft + (across + down) * 0.5f;
    PixelRect r;
    r.w = boxW;
    r.h = boxH;
    r.x = static_cast<int>(std::lround(centre.x - boxW * 0.5f));
    r.y = static_cast<int>(std::lround(centre.y - boxH * 0.5f));
    return CopyLook(batch, look, r, Drawn(look, color));
}

bool DrawStretched(SpriteBatch& batch, Sprite& picture, Vec2 a, Vec2 b, float pixelWidth,
                   float pixelHeight, Color color) {
    if (!batch.writesPixels()) return false;
    const Sprite::ExactLook source = picture.ScaledSource(pixelWidth, pixelHeight);
    return source.pixels && Stretch(batch, source, a, b, color);
}

bool DrawExactColoured(SpriteBatch& batch, Sprite& picture, int x, int y, int size, Color color) {
    if (!Sprite::DrawsExact()) return false;
    if (size <= 0) return true;
    const Sprite::ExactLook look = picture.Exact(size, size, Color::White());
    if (!look) return false;
    return CopyLook(batch, look, {x, y, size, size}, color);
}

}  // namespace engine
