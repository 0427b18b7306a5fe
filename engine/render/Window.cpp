/*
 * Owns the SDL window, or an offscreen surface when headless, with its renderer, and fits a
 * portrait content area inside the output with bars around it. PollEvents turns SDL events into
 * input in content pixels, using the ratio and offsets that UpdateSize keeps. A frame runs from
 * BeginDraw, which paints the bars and leaves the content fill pending, to EndDraw, which does
 * that fill if nobody has taken it and then presents.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/render/SpriteBatch.h"

namespace engine {
namespace {
// Limits on width divided by height, so the widest shape is the larger number: 0.5625 against
// about 0.4286.
constexpr float kWidestAspect = 9.0f / 16.0f;
constexpr float kTallestAspect = 9.0f / 21.0f;
// Shared by all windows, so a renderer made later never repeats an earlier one's version.
int gRendererCount = 0;

// Letters and digits are mapped by offset, which needs Key::A onwards and Key::Num0 onwards to
// stay consecutive and in order.
Key MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    switch (k) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        default: return Key::Unknown;
    }
}

// Offscreen frames take the format windows give the software renderer (X11's and the
// browser's canvas: 32-bit words without alpha), so they are drawn by the same blitters.
constexpr Uint32 kOffscreenFormat = SDL_PIXELFORMAT_RGB888;
}  // namespace

Window::Window(const EngineConfig& config) {
    if (config.headless) {
        // From here on, a set surface_ is what marks the window as offscreen: UpdateSize and
        // Resize test it before anything else.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, config.width, config.height, 32,
                                                  kOffscreenFormat);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) Log::Error(std::string("Cannot make an offscreen surface: ") + SDL_GetError());
        rendererVersion_ = ++gRendererCount;
        UpdateSize();
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Cannot start video: ") + SDL_GetError());
        return;
    }
    // SDL reads this hint when a texture is created, so it has to be set before any are made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
    // Where only the software renderer draws, the window's pixels go to the screen as they
    // are: SDL would otherwise pass them through a GPU texture each frame, and without a GPU
    // (a virtual screen, llvmpipe) that upload cost more than drawing the frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, config.width, config.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) Log::Error(std::string("Cannot make a renderer: ") + SDL_GetError());
    rendererVersion_ = ++gRendererCount;
    UpdateSize();
}

Window::~Window() {
    // The renderer draws into the window or the surface, so it must go before either of them.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::UpdateSize() {
    int w = 0, h = 0;
    if (surface_) {
        w = surface_->w;
        h = surface_->h;
        pixelRatio_ = 1;
    } else if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        // Output pixels per window unit: 1080 pixels across a 540-unit window give 2 on a
        // high-density display.
        pixelRatio_ = ww > 0 ? static_cast<float>(w) / ww : 1.0f;
    }
    // The ratio above is refreshed even when the size is unchanged. The contentW_ test lets the
    // first call through.
    if (w == outW_ && h == outH_ && contentW_ > 0) return;
    outW_ = std::max(w, 1);
    outH_ = std::max(h, 1);
    float aspect = static_cast<float>(outW_) / outH_;
    if (aspect > kWidestAspect) {
        contentH_ = outH_;
        // An output of 1920 x 1080 is too wide: the content becomes 608 x 1080, starting at x =
        // (1920 - 608) / 2 = 656.
        contentW_ = static_cast<int>(std::lround(outH_ * kWidestAspect));
    } else if (aspect < kTallestAspect) {
        contentW_ = outW_;
        // An output of 1080 x 2700 is too tall: the content becomes 1080 x 2520, starting at y =
        // 90.
        contentH_ = static_cast<int>(std::lround(outW_ / kTallestAspect));
    } else {
        contentW_ = outW_;
        contentH_ = outH_;
    }
    contentX_ = (outW_ - contentW_) / 2;
    contentY_ = (outH_ - contentH_) / 2;
    ++sizeVersion_;
}

void Window::Resize(int width, int height) {
    if (surface_) {
        // A surface cannot change size, so both are made again. Textures of the old renderer are
        // destroyed with it, and the new version number is how their holders can tell.
        if (renderer_) SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kOffscreenFormat);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        rendererVersion_ = ++gRendererCount;
    } else if (window_) {
        SDL_SetWindowSize(window_, width, height);
    }
    UpdateSize();
}

// Takes window units with y down and gives content pixels with y up from the content's bottom
// edge. With ratio 2, contentY_ 90 and contentH_ 2520, y = 100 becomes 200 - 90 = 110, then 2410.
// Nothing is clamped, so points over the bars fall outside the content's range.
Vec2 Window::WindowToContent(float x, float y) const {
    float px = x * pixelRatio_ - contentX_;
    float py = y * pixelRatio_ - contentY_;
    return {px, static_cast<float>(contentH_) - py};
}

// Reading clears the flag, so several hides between two calls are reported as one.
bool Window::TakeWasHidden() {
    bool was = wasHidden_;
    wasHidden_ = false;
    return was;
}

void Window::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: Application::Quit(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
                if (e.window.event == SDL_WINDOWEVENT_HIDDEN ||
                    e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    wasHidden_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                // While a finger is down it alone drives the pointer, and mouse events are
                // dropped.
                if (e.button.button == SDL_BUTTON_LEFT && !touching_)
                    Input::InjectPointer(WindowToContent(e.button.x, e.button.y), true);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && !touching_)
                    Input::InjectPointer(WindowToContent(e.button.x, e.button.y), false);
                break;
            case SDL_MOUSEMOTION:
                if (!touching_) Input::InjectPointerMove(WindowToContent(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL: Input::InjectScroll(static_cast<float>(e.wheel.y)); break;
            case SDL_FINGERDOWN:
                // The first finger down becomes the pointer; others are ignored until it lifts.
                if (!touching_) {
                    touching_ = true;
                    touchId_ = e.tfinger.fingerId;
                    // SDL gives finger positions as fractions of the window. Multiplying by outW_
                    // gives output pixels, and dividing by the ratio cancels the multiplication
                    // inside WindowToContent.
                    Input::InjectPointer(WindowToContent(e.tfinger.x * outW_ / pixelRatio_,
                                                         e.tfinger.y * outH_ / pixelRatio_),
                                         true);
                }
                break;
            case SDL_FINGERMOTION:
                if (touching_ && e.tfinger.fingerId == touchId_)
                    Input::InjectPointerMove(WindowToContent(e.tfinger.x * outW_ / pixelRatio_,
                                                             e.tfinger.y * outH_ / pixelRatio_));
                break;
            case SDL_FINGERUP:
                // The id check keeps a second finger's lift from releasing the pointer.
                if (touching_ && e.tfinger.fingerId == touchId_) {
                    touching_ = false;
                    Input::InjectPointer(WindowToContent(e.tfinger.x * outW_ / pixelRatio_,
                                                         e.tfinger.y * outH_ / pixelRatio_),
                                         false);
                }
                break;
            case SDL_KEYDOWN:
                // Auto-repeat is dropped, so holding a key injects a single press.
                if (!e.key.repeat) Input::InjectKeyDown(MapKey(e.key.keysym.sym));
                break;
            default: break;
        }
    }
    UpdateSize();
}

void Window::BeginDraw() {
    if (!renderer_) return;
    // Fills are relative to the viewport, so it is reset to the whole output for the bars outside
    // the content.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_Rect content{contentX_, contentY_, contentW_, contentH_};
    // Only the bars take the bar colour: on the processor each fill is a pass over the frame.
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    // Top and bottom bars span the full width and side bars only the content's height, so none
    // overlap. The far bars take what is left, including the odd pixel lost when the offset was
    // halved.
    const SDL_Rect bars[4] = {{0, 0, width, content.y},
                              {0, content.y + content.h, width, height - content.y - content.h},
                              {0, content.y, content.x, content.h},
                              {content.x + content.w, content.y, width - content.x - content.w,
                               content.h}};
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(barColor.r * 255),
                           static_cast<Uint8>(barColor.g * 255), static_cast<Uint8>(barColor.b * 255),
                           255);
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
    // The content is not cleared yet: whoever calls TakeContentFill first becomes responsible for
    // filling it.
    contentFillPending_ = true;
}

bool Window::TakeContentFill() {
    const bool pending = contentFillPending_;
    contentFillPending_ = false;
    return pending;
}

void Window::EndDraw() {
    if (!renderer_) return;
    // Nobody took the fill, so the content still holds older pixels and is cleared here. Code that
    // draws into the content must take the fill first, or this would paint over its work.
    if (TakeContentFill()) {
        SpriteBatch::FrameWrittenElsewhere();
        SDL_RenderSetViewport(renderer_, nullptr);
        SDL_Rect content{contentX_, contentY_, contentW_, contentH_};
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(clearColor.r * 255),
                               static_cast<Uint8>(clearColor.g * 255),
                               static_cast<Uint8>(clearColor.b * 255), 255);
        SDL_RenderFillRect(renderer_, &content);
    }
    // An offscreen frame has no screen to go to; its pixels stay in surface_.
    if (window_) SDL_RenderPresent(renderer_);
}

}  // namespace engine
