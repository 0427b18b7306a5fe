/*
 * Keeps process-wide lists of the world drawables and screen layers that have registered, and
 * draws them each frame through one sprite batch. The lists hold bare pointers, so the objects'
 * destructors unregister them, and a flag in each object makes repeated calls harmless. LateUpdate
 * hands the camera's background colour to the window, and Render then filters and sorts copies of
 * the lists between the batch's Begin and End. Upkeep of rasters and pixel memory and any pending
 * screenshot follow End.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ExactRasters.h"
#include "engine/render/PixelPool.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Window.h"
#include "engine/render/WorldDrawable.h"

namespace engine {
namespace {
std::vector<WorldDrawable*>& Drawables() {
    static std::vector<WorldDrawable*> list;
    return list;
}
std::vector<ScreenLayer*>& Layers() {
    static std::vector<ScreenLayer*> list;
    return list;
}
uint64_t gSequence = 0;

// The last entry takes the item's place, so nothing shifts but the order changes; an absent item
// leaves the list as it was.
template <class T>
void SwapRemove(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}
}  // namespace

// Registration: the render system sorts every frame, so the lists keep no order.
WorldDrawable::~WorldDrawable() {
    UnregisterDrawable();
}

// The creation index sits above the low 20 bits and the counter within them: index 3 and count 5
// give 3 * 1048576 + 5 = 3145733. The mask keeps a large counter from spilling into the index.
void WorldDrawable::RegisterDrawable(const Component& self) {
    if (registered_) return;
    // Ties of sorting order go by the object's creation, then by registration.
    sequence_ = (self.gameObject().creationIndex() << 20) + (++gSequence & 0xFFFFF);
    registered_ = true;
    RenderSystem::Register(this);
}

void WorldDrawable::UnregisterDrawable() {
    if (!registered_) return;
    registered_ = false;
    RenderSystem::Unregister(this);
}

ScreenLayer::~ScreenLayer() {
    UnregisterLayer();
}

void ScreenLayer::RegisterLayer() {
    if (registered_) return;
    sequence_ = ++gSequence;
    registered_ = true;
    RenderSystem::Register(this);
}

void ScreenLayer::UnregisterLayer() {
    if (!registered_) return;
    registered_ = false;
    RenderSystem::Unregister(this);
}

void RenderSystem::Register(WorldDrawable* drawable) {
    // Read before the push, when the size is the place the new entry will get.
    drawable->listIndex_ = Drawables().size();
    Drawables().push_back(drawable);
}
void RenderSystem::Unregister(WorldDrawable* drawable) {
    // Swapped out by the place it keeps: a scene's end unregisters thousands, and a search
    // of the list for each was a good part of a headless level's teardown.
    std::vector<WorldDrawable*>& list = Drawables();
    const size_t at = drawable->listIndex_;
    // The place is checked against the list before it is used, so a drawable that is not there
    // removes nothing.
    if (at >= list.size() || list[at] != drawable) return;
    list[at] = list.back();
    // The moved entry must learn its new place, or its own removal would miss it. Removing place 1
    // of 4 moves entry 3 to place 1. When the drawable is itself the last, it is written over
    // itself and then popped.
    list[at]->listIndex_ = at;
    list.pop_back();
}
void RenderSystem::Register(ScreenLayer* layer) {
    Layers().push_back(layer);
}
void RenderSystem::Unregister(ScreenLayer* layer) {
    SwapRemove(Layers(), layer);
}

RenderSystem* RenderSystem::Get() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<RenderSystem>() : nullptr;
}

void RenderSystem::LateUpdate() {
    Window* w = Engine::Current().window();
    if (!w) return;
    if (Camera* cam = Camera::main()) w->clearColor = cam->backgroundColor;
}

void RenderSystem::Render() {
    Window* w = Engine::Current().window();
    SDL_Renderer* r = w ? w->renderer() : nullptr;
    if (!r) return;
    SDL_Rect content{w->contentX(), w->contentY(), w->contentWidth(), w->contentHeight()};
    SDL_RenderSetViewport(r, &content);
    batch_.ResetStats();
    batch_.Begin(r, RenderDevice::targetSurface());
    // The content area bounds everything (the letterbox bars stay clear).
    SDL_Rect all{0, 0, content.w, content.h};
    batch_.SetClip(&all);
    if (w->TakeContentFill()) batch_.Backdrop(all, w->clearColor);
    DrawLayers(true);
    DrawWorld();
    DrawLayers(false);
    batch_.End();
    ExactRasters::SweepAll();
    PixelPool::Shared().EndFrame();
    drawCalls_ = batch_.drawCalls();
    quads_ = batch_.quads();
    // Back to the whole target before the capture, which reads a picture of the full output size.
    SDL_RenderSetViewport(r, nullptr);
    ScreenCapture::RunPending();
}

void RenderSystem::DrawWorld() {
    Camera* cam = Camera::main();
    // Without a main camera the world is skipped, while the screen layers are still drawn.
    if (!cam) return;
    Window* w = Engine::Current().window();
    WorldView view;
    view.batch = &batch_;
    view.pixelsPerUnit = cam->pixelsPerUnit();
    view.cameraPosition = cam->transform().position().xy();
    view.viewWidth = static_cast<float>(w->contentWidth());
    view.viewHeight = static_cast<float>(w->contentHeight());
    // A member cleared each frame keeps its capacity, so a steady scene sorts without allocating.
    sorted_.clear();
    for (WorldDrawable* d : Drawables())
        if (d->drawVisible()) sorted_.push_back(d);
    // std::sort does not keep the order of equals, so the sequence settles ties; otherwise
    // overlapping drawables of one order could trade places between frames.
    std::sort(sorted_.begin(), sorted_.end(), [](WorldDrawable* a, WorldDrawable* b) {
        int oa = a->drawOrder(), ob = b->drawOrder();
        if (oa != ob) return oa < ob;
        return a->drawSequence() < b->drawSequence();
    });
    for (WorldDrawable* d : sorted_) d->DrawWorld(view);
}

void RenderSystem::DrawLayers(bool background) {
    // Both passes share this list, so it is emptied first. A layer of order -1 passes the test
    // below when background is true, one of order 0 when it is false.
    layers_.clear();
    for (ScreenLayer* l : Layers())
        if ((l->layerOrder() < 0) == background && l->layerVisible()) layers_.push_back(l);
    std::sort(layers_.begin(), layers_.end(), [](ScreenLayer* a, ScreenLayer* b) {
        if (a->layerOrder() != b->layerOrder()) return a->layerOrder() < b->layerOrder();
        return a->layerSequence() < b->layerSequence();
    });
    for (ScreenLayer* l : layers_) l->DrawLayer(batch_);
}

}  // namespace engine
