/*
 * Turns one image rectangle into draw calls, trying the most exact route first and falling back to
 * textured quads. Draw combines the two transforms into one local-to-pixel matrix, settles the
 * fill and aspect, then splits: plain pictures go through DrawExact, DrawStretched or a single
 * quad, while nine-slice panels go through DrawExactSliced, a per-slice raster copy or nine quads.
 * Each route reports or tests whether it applies, so a later one runs only when the earlier ones
 * declined. The exact and raster routes need an upright matrix; the quads also take rotated ones.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ExactDraw.h"
#include "engine/render/SpriteBatch.h"

namespace engine {
namespace {
// Length of a transformed axis, which stays the scale under rotation: 3 and 4 give 5.
float AxisScale(float a, float b) {
    return std::sqrt(a * a + b * b);
}
}  // namespace

void Image::Draw(const CanvasDraw& draw, const Affine2D& localToCanvas, const Rect& rectIn) {
    Color c = drawColor(draw.alpha);
    if (c.a <= 0 || rectIn.width <= 0 || rectIn.height <= 0) return;
    const SpriteRef& pic = sprite ? sprite : Sprite::White();
    if (!pic) return;
    Affine2D px = draw.toPixels * localToCanvas;
    float sx = AxisScale(px.a, px.b), sy = AxisScale(px.c, px.d);  // pixels per local unit
    float fill = Clamp01(fillAmount);
    if (fill <= 0) return;
    Rect r = rectIn;
    // Fits the picture inside the rectangle and centres it. A square picture in a 200 by 100
    // rectangle becomes 100 wide and moves right by 50.
    if (preserveAspect && sprite && type != ImageType::Sliced) {
        float aspect = pic->aspect();
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    // Local y grows upwards, so y1 is the top edge and the corners go out as top-left, top-right,
    // bottom-right, bottom-left. uv0 therefore belongs to the top-left.
    auto quad = [&](SDL_Texture* tex, float x0, float y0, float x1, float y1, Vec2 uv0, Vec2 uv1) {
        if (x1 <= x0 || y1 <= y0) return;
        draw.batch->Quad(tex, px.Apply({x0, y1}), px.Apply({x1, y1}), px.Apply({x1, y0}),
                         px.Apply({x0, y0}), uv0, uv1, c);
    };
    const SpriteBorder& b = pic->border();
    // Unturned, or turned by a half or whole turn (whose sine is only nearly zero).
    const bool upright =
        std::fabs(px.b) <= 1e-5f * std::fabs(px.a) && std::fabs(px.c) <= 1e-5f * std::fabs(px.d);
    if (type != ImageType::Sliced || !b.any()) {
        if (upright) {
            const Vec2 tl = px.Apply({r.x, r.y + r.height}), br = px.Apply({r.x + r.width, r.y});
            if (DrawExact(*draw.batch, sprite.get(), tl, br, c, tl.x > br.x, tl.y > br.y, fill))
                return;
            // This route receives no fill amount, so only a full picture may take it.
            if (fill >= 1 &&
                DrawStretched(*draw.batch, *pic, tl, br, r.width * sx, r.height * sy, c))
                return;
        }
        SDL_Texture* tex = pic->TextureFor(r.width * sx, r.height * sy);
        // Rectangle and u range are cut by the same fraction, so the picture is cropped and not
        // squeezed: a fill of 0.25 on a width of 200 draws 50 units with u from 0 to 0.25.
        if (tex) quad(tex, r.x, r.y, r.x + r.width * fill, r.y + r.height, {0, 0}, {fill, 1});
        return;
    }
    // Nine-slice: border in reference units, shrunk to fit the (filled) rectangle.
    float mult = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    float width = r.width * fill;
    float L = b.left / mult, R = b.right / mult, B = b.bottom / mult, T = b.top / mult;
    // One factor for all four borders keeps the corners in proportion. Borders of 20 and 20 in a
    // filled width of 30 give 0.75, so each becomes 15 and the middle column vanishes.
    float shrink = 1;
    if (L + R > width && L + R > 0) shrink = std::min(shrink, width / (L + R));
    if (B + T > r.height && B + T > 0) shrink = std::min(shrink, r.height / (B + T));
    L *= shrink, R *= shrink, B *= shrink, T *= shrink;
    Vec2 natural = pic->size();
    // Local units covered by one source pixel. Multiplied by sx or sy it gives the scale at which
    // the borders appear, which is the size asked of the texture below.
    float unitsPerSourcePx = shrink / mult;
    if (upright) {
        const Vec2 tl = px.Apply({r.x, r.y + r.height}), br = px.Apply({r.x + width, r.y});
        // Only the unmirrored case goes this way; a half turn reverses both comparisons and falls
        // through to the slices below.
        if (tl.x < br.x && tl.y < br.y) {
            Sprite::Slices slices;
            slices.sourceWidth = static_cast<int>(std::lround(natural.x * unitsPerSourcePx * sx));
            slices.sourceHeight = static_cast<int>(std::lround(natural.y * unitsPerSourcePx * sy));
            slices.left = static_cast<int>(std::lround(L * sx));
            slices.right = static_cast<int>(std::lround(R * sx));
            slices.top = static_cast<int>(std::lround(T * sy));
            slices.bottom = static_cast<int>(std::lround(B * sy));
            if (DrawExactSliced(*draw.batch, *pic, tl, br, slices, c)) return;
        }
    }
    // Cuts from left to right and from bottom to top. The positions use the shrunk borders but the
    // texture cuts the full ones, so a small panel scales its corners down instead of cropping
    // them.
    float xs[4] = {r.x, r.x + L, r.x + width - R, r.x + width};
    float ys[4] = {r.y, r.y + B, r.y + r.height - T, r.y + r.height};
    float us[4] = {0, b.left / natural.x, 1 - b.right / natural.x, 1};
    float vs[4] = {1, 1 - b.bottom / natural.y, b.top / natural.y, 0};  // texture v runs down
    SDL_Texture* tex =
        pic->TextureFor(natural.x * unitsPerSourcePx * sx, natural.y * unitsPerSourcePx * sy);
    if (!tex) return;
    // The slices' corners in pixels, shared by neighbouring slices. Unrotated, they sit on
    // whole pixels: a renderer that rounds each quad's position and size apart (the software
    // one does) would otherwise open one-pixel seams between the slices.
    Vec2 corner[4][4];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            Vec2 p = px.Apply({xs[i], ys[j]});
            corner[j][i] = upright ? Vec2{std::round(p.x), std::round(p.y)} : p;
        }
    // Upright, on the processor: each slice stretched and coloured by the engine from the
    // picture's raster (a panel popping in, a control pulsing).
    if (const PixelView& pixels = pic->texturePixels();
        upright && pixels && draw.batch->writesPixels()) {
        int cx[4], cy[4];  // the cuts in the raster's pixels
        for (int k = 0; k < 4; ++k) {
            cx[k] =
                std::clamp(static_cast<int>(std::lround(us[k] * pixels.width)), 0, pixels.width);
            cy[k] =
                std::clamp(static_cast<int>(std::lround(vs[k] * pixels.height)), 0, pixels.height);
        }
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // The raster's rows run down while j runs up, so cy falls as j rises: the slice
                // starts at row cy[j + 1] and its height is the lower cut minus the upper.
                const int sw = cx[i + 1] - cx[i], sh = cy[j] - cy[j + 1];
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j] || sw <= 0 || sh <= 0) continue;
                draw.batch->DrawScaled(pixels.Part(cx[i], cy[j + 1], sw, sh), corner[j + 1][i],
                                       corner[j][i + 1], c);
            }
        return;
    }
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // A missing border or a used-up middle leaves two cuts equal, and that slice is
            // skipped.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            draw.batch->Quad(tex, corner[j + 1][i], corner[j + 1][i + 1], corner[j][i + 1],
                             corner[j][i], {us[i], vs[j + 1]}, {us[i + 1], vs[j]}, c);
        }
}

}  // namespace engine
