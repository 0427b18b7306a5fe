#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

// The drawing target: a resizable, high-DPI window, or an offscreen surface for headless
// captures. The game's content area is letterboxed inside it: at most 9:16 wide (wider
// windows get bars at the sides) and as tall as a phone allows (9:21, bars above and below).
class Window {
public:
    explicit Window(const EngineConfig& config);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Reads platform events into Input; a close request asks the application to quit.
    void PollEvents();
    void BeginDraw();  // the letterbox bars; the content's fill is left to TakeContentFill
    void EndDraw();    // fills the content if nobody took its fill, and shows the frame
    // True once a frame: the caller fills the content area with clearColor itself (it may
    // know that what it draws first covers it).
    bool TakeContentFill();

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* sdlWindow() const { return window_; }
    SDL_Surface* surface() const { return surface_; }  // offscreen only
    bool offscreen() const { return surface_ != nullptr; }

    // Output size in pixels and the content rectangle inside it (top-left origin).
    int outputWidth() const { return outW_; }
    int outputHeight() const { return outH_; }
    int contentX() const { return contentX_; }
    int contentY() const { return contentY_; }
    int contentWidth() const { return contentW_; }
    int contentHeight() const { return contentH_; }
    // Counts size changes, so drawing can re-rasterise vector art when it changes.
    int sizeVersion() const { return sizeVersion_; }
    // Changes whenever a new renderer is made (textures of an older one are gone with it);
    // unique across windows of one process.
    int rendererVersion() const { return rendererVersion_; }

    Color clearColor{0.02f, 0.02f, 0.06f, 1};
    Color barColor{0, 0, 0, 1};

    // Content-area pixels (bottom-left origin) from window coordinates.
    Vec2 WindowToContent(float x, float y) const;
    void Resize(int width, int height);  // offscreen, and tests of the letterbox
    // True once after the window was hidden or minimised since the last call. A hidden browser
    // tab runs no frames at all, so the next frame would otherwise count the time away.
    bool TakeWasHidden();

  private:
    void UpdateSize();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    int outW_ = 0, outH_ = 0;
    int contentX_ = 0, contentY_ = 0, contentW_ = 0, contentH_ = 0;
    bool contentFillPending_ = false;
    float pixelRatio_ = 1;  // drawable pixels per window coordinate (high-DPI)
    int sizeVersion_ = 0;
    int rendererVersion_ = 0;
    bool wasHidden_ = false;
    bool touching_ = false;
    long long touchId_ = 0;
};

}  // namespace engine
