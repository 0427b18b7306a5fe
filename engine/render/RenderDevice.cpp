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

bool RenderDevice::Owns(int textureRendererVersion) {
    return textureRendererVersion >= 0 && textureRendererVersion == rendererVersion();
}

}  // namespace engine
