#include "engine/render/RenderDevice.h"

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

bool RenderDevice::Owns(int textureRendererVersion) {
    return textureRendererVersion >= 0 && textureRendererVersion == rendererVersion();
}

}  // namespace engine
