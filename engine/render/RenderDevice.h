#pragma once

struct SDL_Renderer;

namespace engine {

// The current engine's renderer, for code that makes textures.
class RenderDevice {
  public:
    static SDL_Renderer* renderer();  // nullptr without a drawing window
    static int rendererVersion();     // -1 without one
    static int sizeVersion();         // the window's size version
    // True when the renderer is SDL's software one, which draws on the processor.
    static bool drawsOnProcessor();
    // The pixel format drawn into: the window's, or the offscreen surface's (0 without one).
    static unsigned targetFormat();
    // True when a texture made for that renderer version is still alive.
    static bool Owns(int textureRendererVersion);
};

}  // namespace engine
