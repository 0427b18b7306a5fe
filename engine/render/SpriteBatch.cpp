#include "engine/render/SpriteBatch.h"

namespace engine {
SDL_Color ColorBytes(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void SpriteBatch::Begin(SDL_Renderer* renderer) {
    renderer_ = renderer;
    texture_ = nullptr;
    vertices_.clear();
    indices_.clear();
    clipped_ = false;
    backdropPending_ = false;
    if (renderer_) SDL_RenderSetClipRect(renderer_, nullptr);
}

void SpriteBatch::End() {
    FillBackdrop();
    Flush();
    if (renderer_ && clipped_) SDL_RenderSetClipRect(renderer_, nullptr);
    clipped_ = false;
    renderer_ = nullptr;
}

void SpriteBatch::Quad(SDL_Texture* texture, Vec2 tl, Vec2 tr, Vec2 br, Vec2 bl, Vec2 uv0, Vec2 uv1,
                       Color color) {
    if (color.a <= 0) return;
    SDL_Color c = ColorBytes(color);
    if (backdropPending_) {
        if (Covers(texture, tl, tr, br, bl, c))
            backdropPending_ = false;
        else
            FillBackdrop();
    }
    if (texture != texture_) {
        Flush();
        texture_ = texture;
    }
    if (c.a < 255) translucent_ = true;
    int base = static_cast<int>(vertices_.size());
    vertices_.push_back({{tl.x, tl.y}, c, {uv0.x, uv0.y}});
    vertices_.push_back({{tr.x, tr.y}, c, {uv1.x, uv0.y}});
    vertices_.push_back({{br.x, br.y}, c, {uv1.x, uv1.y}});
    vertices_.push_back({{bl.x, bl.y}, c, {uv0.x, uv1.y}});
    int idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices_.insert(indices_.end(), idx, idx + 6);
    ++quads_;
}

void SpriteBatch::Rect(SDL_Texture* texture, float x0, float y0, float x1, float y1, Vec2 uv0,
                       Vec2 uv1, Color color) {
    Quad(texture, {x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, uv0, uv1, color);
}

void SpriteBatch::Backdrop(const SDL_Rect& rect, Color color) {
    FillBackdrop();
    backdropPending_ = true;
    backdrop_ = rect;
    backdropColor_ = ColorBytes(color);
}

void SpriteBatch::FillBackdrop() {
    if (!backdropPending_) return;
    backdropPending_ = false;
    if (!renderer_) return;
    Flush();  // nothing is queued before the backdrop, but keep the order whatever comes
    SDL_SetRenderDrawColor(renderer_, backdropColor_.r, backdropColor_.g, backdropColor_.b, 255);
    SDL_RenderFillRect(renderer_, &backdrop_);
}

bool SpriteBatch::Covers(SDL_Texture* texture, Vec2 tl, Vec2 tr, Vec2 br, Vec2 bl,
                         SDL_Color c) const {
    // Drawn without blending, an opaque quad replaces every pixel under it.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (!texture || c.a != 255 || SDL_GetTextureBlendMode(texture, &mode) != 0 ||
        mode != SDL_BLENDMODE_NONE)
        return false;
    if (tl.y != tr.y || bl.y != br.y || tl.x != bl.x || tr.x != br.x) return false;
    const SDL_Rect& b = backdrop_;
    return tl.x <= b.x && tl.y <= b.y && br.x >= b.x + b.w && br.y >= b.y + b.h;
}

void SpriteBatch::SetClip(const SDL_Rect* clip) {
    bool same = clip ? (clipped_ && clip->x == clip_.x && clip->y == clip_.y &&
                        clip->w == clip_.w && clip->h == clip_.h)
                     : !clipped_;
    if (same) return;
    FillBackdrop();  // under the clip it was asked with
    Flush();
    clipped_ = clip != nullptr;
    if (clip) clip_ = *clip;
    if (renderer_) SDL_RenderSetClipRect(renderer_, clip);
}

void SpriteBatch::Flush() {
    if (!renderer_ || indices_.empty()) {
        translucent_ = false;
        vertices_.clear();
        indices_.clear();
        return;
    }
    // A texture with no translucent pixel copies without blending, unless drawn see-through.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    const bool seeThrough = translucent_ && texture_ &&
                            SDL_GetTextureBlendMode(texture_, &mode) == 0 &&
                            mode == SDL_BLENDMODE_NONE;
    if (seeThrough) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    if (seeThrough) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    translucent_ = false;
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
