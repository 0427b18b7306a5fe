/*
 * Answers questions about the current engine's window and renderer, looking both up afresh so that
 * no renderer pointer is held between calls. The two answers that cost SDL calls, whether drawing
 * is on the processor and whether texture pixels can be read, are kept in statics and found again
 * when rendererVersion() changes. ReadableTexture relies on the second before it lets a caller
 * write into a locked texture and keep its pixels.
 */
#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/render/Window.h"

namespace engine {
namespace {
Window* CurrentWindow() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->window() : nullptr;
}
}  // namespace

SDL_Renderer* RenderDevice::renderer() {
    Window* w = CurrentWindow();
    return w ? w->renderer() : nullptr;
}

int RenderDevice::rendererVersion() {
    Window* w = CurrentWindow();
    return w && w->renderer() ? w->rendererVersion() : -1;
}

int RenderDevice::sizeVersion() {
    Window* w = CurrentWindow();
    return w ? w->sizeVersion() : 0;
}

bool RenderDevice::drawsOnProcessor() {
    // Asked at every sprite and glyph drawn: the answer is kept per renderer.
    static int version = -2;
    static bool software = false;
    const int now = rendererVersion();
    // The kept version starts at -2, so the first call differs even from -1, the version without a
    // renderer.
    if (now != version) {
        version = now;
        SDL_RendererInfo info{};
        SDL_Renderer* r = renderer();
        software = r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    }
    return software;
}

unsigned RenderDevice::targetFormat() {
    Window* w = CurrentWindow();
    if (!w) return 0;
    if (w->offscreen()) return w->surface()->format->format;
    return w->sdlWindow() ? SDL_GetWindowPixelFormat(w->sdlWindow()) : 0;
}

SDL_Surface* RenderDevice::targetSurface() {
    Window* w = CurrentWindow();
    if (!w || !drawsOnProcessor()) return nullptr;
    SDL_Surface* s = w->offscreen() ? w->surface() : SDL_GetWindowSurface(w->sdlWindow());
    // The alpha mask is not compared, so 32-bit layouts with and without alpha both pass.
    if (!s || s->format->BytesPerPixel != 4 || s->format->Rmask != 0xFF0000 ||
        s->format->Gmask != 0xFF00 || s->format->Bmask != 0xFF)
        return nullptr;
    return s;
}

bool RenderDevice::texturePixelsReadable() {
    static int version = -2;
    static bool readable = false;
    const int now = rendererVersion();
    if (now == version) return readable;
    // Stored before the probe runs, so a failed probe is remembered as false and not repeated
    // until the renderer changes.
    version = now;
    readable = false;
    SDL_Renderer* r = renderer();
    if (!r || !drawsOnProcessor()) return false;
    SDL_Texture* t =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 2, 1);
    if (!t) return false;
    // Two different words, each of four different bytes, so swapped bytes or words would show up
    // in the comparison.
    const Uint32 probe[2] = {0x80123456u, 0x7F654321u};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_UpdateTexture(t, nullptr, probe, sizeof probe) == 0 &&
        SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
        const auto* got = static_cast<const Uint32*>(pixels);
        // The pitch is tested first: a row must hold the 8 bytes of both words before the second
        // is read.
        readable =
            pitch >= static_cast<int>(sizeof probe) && got[0] == probe[0] && got[1] == probe[1];
        SDL_UnlockTexture(t);
    }
    SDL_DestroyTexture(t);
    return readable;
}

SDL_Texture* RenderDevice::ReadableTexture(unsigned format, int width, int height,
                                           const std::function<bool(const PixelImage&)>& fill,
                                           PixelView& view) {
    view = {};
    SDL_Renderer* r = renderer();
    if (!r || width <= 0 || height <= 0 || !texturePixelsReadable()) return nullptr;
    SDL_Texture* tex = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    void* held = nullptr;
    int pitch = 0;
    if (!tex || SDL_LockTexture(tex, nullptr, &held, &pitch) != 0) {
        if (tex) SDL_DestroyTexture(tex);
        return nullptr;
    }
    // SDL gives the pitch in bytes and PixelImage counts words: a row of 400 bytes becomes 100.
    const PixelImage into{static_cast<uint32_t*>(held), pitch / 4, width, height};
    const bool filled = fill(into);
    SDL_UnlockTexture(tex);
    if (!filled) {
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    // Set only on success; every earlier return leaves the view empty. It points into the texture,
    // so it must be dropped when the texture is destroyed.
    view = {into.pixels, into.pitch, width, height};
    return tex;
}

bool RenderDevice::Owns(int textureRendererVersion) {
    // The first test matters without a renderer, when -1 would otherwise equal -1.
    return textureRendererVersion >= 0 && textureRendererVersion == rendererVersion();
}

}  // namespace engine
