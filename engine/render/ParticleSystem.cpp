/*
 * Simulates bursts of short-lived particles and draws them as textured squares. Play appends to
 * the live particles, Update ages, moves and retires them, and both drawing paths end in
 * DrawScreen, with DrawWorld first turning the camera into an affine mapping. The first alive_
 * entries of particles_ are live; those after them are spare room for later bursts. Size and
 * colour are worked out at draw time from age and the current burst settings, so editing burst
 * also changes particles in flight.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Affine2D.h"
#include "engine/render/ExactDraw.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float ParticleSystem::NextUnit() {
    // xorshift32: particles keep their own stream, apart from the game's seeded random.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits over 2 to the 24th fit a float exactly, so the result is from 0 to just
    // below 1. The state must never be zero, which xorshift cannot leave; Seed turns 0 into 1.
    return (rng_ >> 8) * (1.0f / 16777216.0f);
}

Vec2 ParticleSystem::EmitPoint() const {
    if (screenSpace) {
        if (auto* rt = GetComponent<RectTransform>()) return rt->LocalToCanvas().Apply({0, 0});
        return transform().localPosition().xy();
    }
    return transform().position().xy();
}

void ParticleSystem::Play() {
    int count = std::max(0, burst.count);
    if (static_cast<int>(particles_.size()) < alive_ + count)
        particles_.resize(static_cast<size_t>(alive_ + count));
    Vec2 origin = EmitPoint();
    for (int i = 0; i < count; ++i) {
        Particle& p = particles_[alive_++];
        // The offset reaches half the spread to either side: direction 90 with spread 60 gives
        // angles from 60 up to 120.
        float angle = burst.directionDegrees + (NextUnit() - 0.5f) * burst.spreadDegrees;
        float speed = burst.speedMin + (burst.speedMax - burst.speedMin) * NextUnit();
        p.position = origin;
        p.velocity = Vec2{std::cos(angle * kDeg2Rad), std::sin(angle * kDeg2Rad)} * speed;
        p.age = 0;
        // The floor keeps age / life in DrawScreen from dividing by zero.
        p.life = std::max(burst.lifetime, 1e-3f);
    }
}

void ParticleSystem::Reserve(int bursts) {
    particles_.reserve(static_cast<size_t>(std::max(0, burst.count) * std::max(1, bursts)));
}

void ParticleSystem::Stop() {
    alive_ = 0;
}

void ParticleSystem::Update() {
    float dt = Time::deltaTime;
    if (alive_ == 0 || dt <= 0) return;
    for (int i = 0; i < alive_;) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The last live particle moves into this slot, and i stays put so that it still gets
            // its own step this frame.
            p = particles_[--alive_];  // order does not matter
            continue;
        }
        p.velocity.y -= burst.gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
}

bool ParticleSystem::drawVisible() const {
    return !screenSpace && alive_ > 0 && isActiveAndEnabled();
}

SDL_Texture* ParticleSystem::Texture(float pixelSize) {
    const SpriteRef& pic = sprite ? sprite : Sprite::SoftDot();
    return pic ? pic->TextureFor(pixelSize, pixelSize) : nullptr;
}

void ParticleSystem::DrawWorld(const WorldView& view) {
    // The camera's mapping as an affine one: world particles draw as screen ones do.
    const float ppu = view.pixelsPerUnit;
    Affine2D worldToPixels{ppu, 0, 0, -ppu, 0, 0};
    // World y points up and pixel y down, hence the negative scale. With ppu 100, an 800 x 600
    // view and the camera at (1, 2), tx is 300 and ty 500, so the camera's own position lands on
    // (400, 300), the centre.
    worldToPixels.tx = view.viewWidth * 0.5f - view.cameraPosition.x * ppu;
    worldToPixels.ty = view.viewHeight * 0.5f + view.cameraPosition.y * ppu;
    DrawScreen(*view.batch, worldToPixels);
}

void ParticleSystem::DrawScreen(SpriteBatch& batch, const Affine2D& canvasToPixels) {
    if (alive_ == 0) return;
    // The root of the determinant is the mapping's mean length scale; its absolute value is taken
    // because a mirrored mapping, such as DrawWorld's, has a negative one.
    float ppu = std::sqrt(
        std::fabs(canvasToPixels.a * canvasToPixels.d - canvasToPixels.b * canvasToPixels.c));
    // On a renderer that draws on the processor each spark is a look of the picture at its
    // whole-pixel size, coloured at draw time: a shrinking spark passes through a few sizes,
    // and each copies unscaled. Elsewhere one raster serves every size.
    const SpriteRef& pic = sprite ? sprite : Sprite::SoftDot();
    const bool exact = pic && Sprite::DrawsExact();
    SDL_Texture* shared = nullptr;
    auto sharedTexture = [&] {
        // Requested at the larger end size and only when first needed, since exact drawing may
        // never fall back to it.
        if (!shared) shared = Texture(std::max(burst.sizeStart, burst.sizeEnd) * ppu);
        return shared;
    };
    if (!exact && !sharedTexture()) return;
    for (int i = 0; i < alive_; ++i) {
        const Particle& p = particles_[i];
        const float t = p.age / p.life;
        const float size = Lerp(burst.sizeStart, burst.sizeEnd, t) * ppu;
        const Vec2 c = canvasToPixels.Apply(p.position);
        const Color color = Lerp(burst.colorStart, burst.colorEnd, t);
        if (exact) {
            // A size of 6.6 becomes 7 pixels; centred on x = 20, its left edge at 16.5 rounds to
            // 17.
            const int whole = static_cast<int>(std::round(size));
            const int x = static_cast<int>(std::round(c.x - whole * 0.5f));
            const int y = static_cast<int>(std::round(c.y - whole * 0.5f));
            if (DrawExactColoured(batch, *pic, x, y, whole, color)) continue;
        }
        SDL_Texture* tex = sharedTexture();
        const float half = size * 0.5f;
        if (half <= 0 || !tex) continue;
        batch.Rect(tex, c.x - half, c.y - half, c.x + half, c.y + half, {0, 0}, {1, 1}, color);
    }
}

}  // namespace engine
