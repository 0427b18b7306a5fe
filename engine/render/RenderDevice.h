#pragma once
#include <functional>

#include "engine/render/PixelBlend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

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
    // The pixels a renderer that draws on the processor draws into, when they take words of
    // red, green and blue bytes (the only layout the engine's own blending writes); nullptr
    // otherwise. Valid for the frame being drawn.
    static SDL_Surface* targetSurface();
    // True when a streaming texture's lock hands out the pixels the renderer draws from, with
    // what was uploaded in them (SDL's software renderer): such looks can be blended by the
    // engine itself. Checked once per renderer.
    static bool texturePixelsReadable();
    // A streaming texture of width x height 32-bit words of that format, written in place by
    // `fill` (a raster drawn straight into it, or a copy), and, in `view`, the pixels it draws
    // from; nullptr where they cannot be read or `fill` fails (the caller makes its texture
    // the usual way).
    static SDL_Texture* ReadableTexture(unsigned format, int width, int height,
                                        const std::function<bool(const PixelImage&)>& fill,
                                        PixelView& view);
    // True when a texture made for that renderer version is still alive.
    static bool Owns(int textureRendererVersion);
};

}  // namespace engine
