#pragma once
#include <SDL.h>

#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A colour as the renderer gets it: bytes, rounded.
SDL_Color ColorBytes(Color c);

// Collects textured, tinted triangles and sends each run that shares a texture (and clip) to
// the renderer in one geometry call. Buffers are kept between frames, so steady drawing
// allocates nothing. Coordinates are renderer pixels (top-left origin of the viewport).
class SpriteBatch {
  public:
    void Begin(SDL_Renderer* renderer);
    void End();  // flushes and resets the clip

    // Corners in order: top-left, top-right, bottom-right, bottom-left (as seen on screen).
    // uv0 is the top-left texture coordinate, uv1 the bottom-right.
    void Quad(SDL_Texture* texture, Vec2 tl, Vec2 tr, Vec2 br, Vec2 bl, Vec2 uv0, Vec2 uv1,
              Color color);
    // Axis-aligned shortcut.
    void Rect(SDL_Texture* texture, float x0, float y0, float x1, float y1, Vec2 uv0, Vec2 uv1,
              Color color);
    // Fills the rectangle with the colour before anything else is drawn, unless the first
    // quad overwrites all of it (an opaque picture drawn without blending): on the processor
    // a fill is a pass over every pixel.
    void Backdrop(const SDL_Rect& rect, Color color);
    // Restricts what follows to a rectangle (nullptr: no clip); flushes when it changes.
    void SetClip(const SDL_Rect* clip);
    void Flush();

    int drawCalls() const { return drawCalls_; }
    int quads() const { return quads_; }
    void ResetStats() { drawCalls_ = quads_ = 0; }

  private:
    void FillBackdrop();
    bool Covers(SDL_Texture* texture, Vec2 tl, Vec2 tr, Vec2 br, Vec2 bl, SDL_Color c) const;

    SDL_Renderer* renderer_ = nullptr;
    bool backdropPending_ = false;
    SDL_Rect backdrop_{};
    SDL_Color backdropColor_{};
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Rect clip_{};
    bool clipped_ = false;
    bool translucent_ = false;  // the run holds a colour with alpha below one
    int drawCalls_ = 0;
    int quads_ = 0;
};

}  // namespace engine
