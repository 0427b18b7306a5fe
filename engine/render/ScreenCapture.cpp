/*
 * Saves the drawn frame as PNG files by two routes. Offscreen, the window's surface is written
 * during the request itself; otherwise the path joins a process-wide list that RunPending empties
 * at the end of drawing. RunPending reads the renderer back once and saves that one picture under
 * each waiting path.
 */
#include "engine/render/ScreenCapture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/render/Window.h"

namespace engine {
namespace {
std::vector<std::string>& Pending() {
    static std::vector<std::string> pending;
    return pending;
}

bool MakeParent(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // "shots/a.png" creates "shots"; "a.png" and "/a.png" have no folder to create.
    return slash == std::string::npos || slash == 0 || CreateDirectories(path.substr(0, slash));
}

bool Save(SDL_Surface* surface, const std::string& path) {
    if (!MakeParent(path) || IMG_SavePNG(surface, path.c_str()) != 0) {
        Log::Error("Cannot write the screenshot " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}
}  // namespace

bool ScreenCapture::CaptureScreenshot(const std::string& path) {
    Engine* e = Engine::CurrentOrNull();
    Window* w = e ? e->window() : nullptr;
    if (!w || !w->renderer()) {
        Log::Error("No frame to capture for " + path + " (no window or offscreen surface)");
        return false;
    }
    if (w->offscreen()) return Save(w->surface(), path);
    Pending().push_back(path);
    return true;
}

void ScreenCapture::RunPending() {
    auto& pending = Pending();
    // Leaves before the readback, so frames without a request do not pay for it.
    if (pending.empty()) return;
    Engine* e = Engine::CurrentOrNull();
    Window* w = e ? e->window() : nullptr;
    // Returns without clearing, so requests wait for a later call that has a renderer.
    if (!w || !w->renderer()) return;
    if (!w->offscreen()) {
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w->outputWidth(), w->outputHeight(),
                                                           32, SDL_PIXELFORMAT_ARGB8888);
        if (shot && SDL_RenderReadPixels(w->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                         shot->pixels, shot->pitch) == 0) {
            for (const std::string& p : pending) Save(shot, p);
        } else {
            Log::Error(std::string("Cannot read the frame back: ") + SDL_GetError());
        }
        // Freed here for both outcomes, since the surface may exist although the read failed.
        if (shot) SDL_FreeSurface(shot);
    } else {
        for (const std::string& p : pending) Save(w->surface(), p);
    }
    // Cleared after failures too, so a bad path is logged once and not at every frame.
    pending.clear();
}

}  // namespace engine
