/*
 * Works out the four corners of a sized, scaled and turned rectangle in pixels, then offers them
 * to one way of drawing after another: exact, exact turned, stretched, scaled, and last a textured
 * quad. The first that reports success ends the draw, so their order decides which is used.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/ExactDraw.h"
#include "engine/render/SpriteBatch.h"

namespace engine {

bool SpriteRenderer::drawVisible() const {
    return isActiveAndEnabled() && color.a > 0;
}

void SpriteRenderer::DrawWorld(const WorldView& view) {
    const Transform& t = transform();
    Vec2 scale = t.lossyScale();
    float w = size.x * scale.x, h = size.y * scale.y;
    if (w == 0 || h == 0) return;
    Vec2 p = t.position().xy();
    float rot = t.rotation();
    Vec2 ax{w * 0.5f, 0}, ay{0, h * 0.5f};
    if (rot != 0) {
        ax = Rotate(ax, rot);
        ay = Rotate(ay, rot);
    }
    Vec2 tl = view.ToPixels(p - ax + ay), tr = view.ToPixels(p + ax + ay);
    Vec2 br = view.ToPixels(p + ax - ay), bl = view.ToPixels(p - ax - ay);
    // A negative scale swaps the corners, so tl.x > br.x already means mirrored; with flipX set
    // too, the two cancel and the picture is drawn unmirrored.
    if (rot == 0 && DrawExact(*view.batch, sprite.get(), tl, br, color, (tl.x > br.x) != flipX,
                              (tl.y > br.y) != flipY))
        return;
    if (rot != 0 && sprite && !flipX && !flipY &&
        DrawExactTurned(*view.batch, *sprite, tl, tr, bl, color))
        return;
    const SpriteRef& pic = sprite ? sprite : Sprite::White();
    if (!pic) return;
    const float pixelW = std::fabs(w) * view.pixelsPerUnit,
                pixelH = std::fabs(h) * view.pixelsPerUnit;
    // Upright, on the processor: stretched and coloured by the engine (a zoom, a pulse).
    const Vec2 a{flipX ? br.x : tl.x, flipY ? br.y : tl.y};
    // Here a flip is carried by swapping the corners' coordinates, while the quad at the end keeps
    // its corners and swaps the texture coordinates instead.
    const Vec2 b{flipX ? tl.x : br.x, flipY ? tl.y : br.y};
    if (rot == 0 && DrawStretched(*view.batch, *pic, a, b, pixelW, pixelH, color)) return;
    SDL_Texture* tex = pic->TextureFor(pixelW, pixelH);
    if (!tex) return;
    if (rot == 0 && view.batch->DrawScaled(pic->texturePixels(), a, b, color)) return;
    Vec2 uv0{flipX ? 1.0f : 0.0f, flipY ? 1.0f : 0.0f};
    Vec2 uv1{flipX ? 0.0f : 1.0f, flipY ? 0.0f : 1.0f};
    view.batch->Quad(tex, tl, tr, br, bl, uv0, uv1, color);
}

}  // namespace engine
