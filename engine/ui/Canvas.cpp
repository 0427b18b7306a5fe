#include "engine/ui/Canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Affine2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Content pixels high, for flipping canvas y (up) into renderer y (down).
float ContentHeight() {
    return static_cast<float>(Screen::height());
}

// An interface object without a rectangle cannot be placed; say so once per object.
void ReportMissingRect(const GameObject& o) {
    static std::unordered_set<const GameObject*> reported;
    if (reported.insert(&o).second)
        Log::Error("Interface object \"" + o.name() +
                   "\" has no RectTransform; it and its children are not drawn");
}

struct Walker {
    CanvasDraw draw;
    SDL_Rect clip{};
    bool clipped = false;

    void Node(GameObject& o, const Affine2D& m, const Rect& rect, float alpha) {
        for (const auto& c : o.components())
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled()) alpha *= g->alpha;
        if (alpha <= 0) return;
        draw.alpha = alpha;
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* g = dynamic_cast<Graphic*>(c.get()))
                g->Draw(draw, m, rect);
            else if (auto* p = dynamic_cast<ParticleSystem*>(c.get()); p && p->screenSpace)
                p->DrawScreen(*draw.batch, draw.toPixels);
        }
        bool masked = false;
        SDL_Rect saved = clip;
        bool savedClipped = clipped;
        if (auto* mask = o.GetComponent<RectMask2D>(); mask && mask->enabled()) {
            masked = true;
            Affine2D px = draw.toPixels * m;
            Vec2 a = px.Apply(rect.min()), b = px.Apply(rect.max());
            Vec2 c2 = px.Apply({rect.x, rect.y + rect.height}),
                 d = px.Apply({rect.x + rect.width, rect.y});
            float x0 = std::min({a.x, b.x, c2.x, d.x}), x1 = std::max({a.x, b.x, c2.x, d.x});
            float y0 = std::min({a.y, b.y, c2.y, d.y}), y1 = std::max({a.y, b.y, c2.y, d.y});
            SDL_Rect r{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                       static_cast<int>(std::ceil(x1) - std::floor(x0)),
                       static_cast<int>(std::ceil(y1) - std::floor(y0))};
            if (clipped) {
                SDL_Rect both;
                if (!SDL_IntersectRect(&r, &clip, &both)) both = {0, 0, 0, 0};
                r = both;
            }
            clip = r;
            clipped = true;
            if (r.w <= 0 || r.h <= 0) {
                clip = saved;
                clipped = savedClipped;
                return;  // nothing below is visible
            }
            draw.batch->SetClip(&clip);
        }
        for (Transform* ct : o.transform().children()) {
            GameObject& child = ct->gameObject();
            if (!child.activeSelf()) continue;
            auto* crt = child.GetComponent<RectTransform>();
            if (!crt) {
                ReportMissingRect(child);
                continue;
            }
            Affine2D cm = m * crt->LocalMatrixIn(rect);
            Node(child, cm, crt->RectIn(rect.size()), alpha);
        }
        if (masked) {
            clip = saved;
            clipped = savedClipped;
            draw.batch->SetClip(clipped ? &clip : nullptr);
        }
    }
};

std::vector<Canvas*>& Canvases() {
    static std::vector<Canvas*> list;
    return list;
}
}  // namespace

void Canvas::Awake() {
    AddRect(gameObject());
    auto& list = Canvases();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    RegisterLayer();
}

Canvas::~Canvas() {
    auto& list = Canvases();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

float Canvas::scaleFactor() {
    int w = Screen::width();
    return w > 0 ? w / kReferenceWidth : 1.0f;
}

Vec2 Canvas::canvasSize() {
    int h = Screen::height();
    return {kReferenceWidth, h > 0 ? h / scaleFactor() : kReferenceHeight};
}

Vec2 Canvas::ScreenToCanvas(Vec2 screenPx) {
    return screenPx / scaleFactor();
}
Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) {
    return canvasPoint * scaleFactor();
}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

bool Canvas::layerVisible() const {
    return isActiveAndEnabled() && isRootCanvas();
}

void Canvas::UpdateLayout() {
    LayoutRebuilder::RebuildSubtree(gameObject());
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : Canvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) c->UpdateLayout();
}

const std::vector<Canvas*>& Canvas::all() {
    return Canvases();
}

void Canvas::DrawLayer(SpriteBatch& batch) {
    UpdateLayout();
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    float s = scaleFactor();
    Walker w;
    w.draw.batch = &batch;
    w.draw.toPixels = {s, 0, 0, -s, 0, ContentHeight()};
    w.draw.pixelsPerUnit = s;
    // Masks restore to the content area, never to no clip at all.
    w.clip = {0, 0, Screen::width(), Screen::height()};
    w.clipped = true;
    w.Node(gameObject(), rt->LocalToCanvas(), rt->rect(), 1.0f);
}

}  // namespace engine
