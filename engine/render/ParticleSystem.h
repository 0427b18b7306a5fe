#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldDrawable.h"

namespace engine {

class SpriteBatch;
struct Affine2D;

// One burst: how many particles, how they leave and how they change over their life.
// Speeds, sizes and gravity are world units (interface reference units in screen space);
// direction is degrees counter-clockwise from +x, particles spread evenly at random across
// spreadDegrees centred on it.
struct ParticleBurst {
    int count = 20;
    float speedMin = 2, speedMax = 5;
    float directionDegrees = 90;
    float spreadDegrees = 360;
    float lifetime = 0.6f;
    float sizeStart = 0.4f, sizeEnd = 0;
    Color colorStart = Color::White();
    Color colorEnd = {1, 1, 1, 0};
    float gravity = 0;  // downward acceleration
};

// Plays particle bursts at its object's position, in game time (a paused game freezes them).
// In world space they are sorted with sprites; with screenSpace the object lives under an
// interface canvas and the particles are drawn with that canvas, in its reference units.
// Particles are kept in a buffer that is reused, so a burst allocates nothing once warm.
class ParticleSystem : public Component, public WorldDrawable {
  public:
    ParticleBurst burst;
    SpriteRef sprite;  // null: a soft dot
    int sortingOrder = 0;
    bool screenSpace = false;

    // Emits one burst (adds to particles still alive).
    void Play();
    // Makes room for `bursts` bursts playing at once, so playing them allocates nothing (a
    // pooled object's first burst would, mid-volley).
    void Reserve(int bursts = 1);
    void Stop();  // clears every particle
    bool isPlaying() const { return alive_ > 0; }
    int particleCount() const { return alive_; }
    void Seed(uint32_t seed) { rng_ = seed ? seed : 1; }

    int drawOrder() const override { return sortingOrder; }
    bool drawVisible() const override;
    void DrawWorld(const WorldView& view) override;
    // Screen-space drawing by the canvas: canvas space to renderer pixels.
    void DrawScreen(SpriteBatch& batch, const Affine2D& canvasToPixels);

  protected:
    void Awake() override { RegisterDrawable(*this); }
    void Update() override;

  private:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, life = 1;
    };
    float NextUnit();
    Vec2 EmitPoint() const;
    SDL_Texture* Texture(float pixelSize);

    std::vector<Particle> particles_;
    int alive_ = 0;
    uint32_t rng_ = 0x9e3779b9u;
};

}  // namespace engine
