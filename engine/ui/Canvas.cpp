/*
 * Draws interface trees: a root canvas rebuilds its layout, then walks its objects depth first,
 * parents before children, handing down transform, rectangle and alpha. Layout has to run before
 * the walk, which reads the rectangles it sets. Mask clipping lives in the walker and is restored
 * on the way back up. A process-wide list holds the woken canvases, and an epoch counter tells
 * kept look-ups that canvases came or went.
 */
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

    // Renderer-pixel bounds of a rectangle (grown by `grow` on every side) under m.
    SDL_FRect PixelBounds(const Affine2D& m, const Rect& rect, float grow) const {
        // All four corners are mapped, because under rotation any of them can be the extreme one,
        // and toPixels flips y, so minimum and maximum are taken only afterwards.
        Affine2D px = draw.toPixels * m;
        const float x0r = rect.x - grow, y0r = rect.y - grow;
        const float x1r = rect.x + rect.width + grow, y1r = rect.y + rect.height + grow;
        Vec2 a = px.Apply({x0r, y0r}), b = px.Apply({x1r, y1r});
        Vec2 c = px.Apply({x0r, y1r}), d = px.Apply({x1r, y0r});
        float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
        float y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // Inside a mask, a graphic wholly outside it draws nothing: long scroll lists then cost
    // what their visible part costs.
    bool OutsideClip(const Graphic& g, const Affine2D& m, const Rect& rect) const {
        if (!clipped) return false;
        SDL_FRect b = PixelBounds(m, rect, g.Overhang(rect));
        return b.x > clip.x + clip.w || b.y > clip.y + clip.h || b.x + b.w < clip.x ||
               b.y + b.h < clip.y;
    }

    void Node(GameObject& o, const Affine2D& m, const Rect& rect, float alpha) {
        // Alpha is settled before anything draws, so a group also fades its own object's graphics:
        // 0.5 under a parent's 0.5 gives 0.25. At zero the whole subtree is skipped.
        for (const auto& c : o.components())
            if (c->HasKind(CanvasGroup::kKind) && c->enabled())
                alpha *= static_cast<const CanvasGroup*>(c.get())->alpha;
        if (alpha <= 0) return;
        // The walk shares one draw, whose alpha the previously visited node left behind, so each
        // node sets its own before drawing.
        draw.alpha = alpha;
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* g = dynamic_cast<Graphic*>(c.get())) {
                if (!OutsideClip(*g, m, rect)) g->Draw(draw, m, rect);
            } else if (auto* p = dynamic_cast<ParticleSystem*>(c.get()); p && p->screenSpace)
                p->DrawScreen(*draw.batch, draw.toPixels);
        }
        // The object's own graphics are already drawn, so its mask clips only the children.
        bool masked = false;
        SDL_Rect saved = clip;
        bool savedClipped = clipped;
        if (auto* mask = o.GetComponent<RectMask2D>(); mask && mask->enabled()) {
            masked = true;
            SDL_FRect f = PixelBounds(m, rect, 0);
            // Rounded outwards so that partly covered edge pixels stay visible: 10.4 to 20.2
            // becomes x 10, width 11.
            SDL_Rect r{static_cast<int>(std::floor(f.x)), static_cast<int>(std::floor(f.y)),
                       static_cast<int>(std::ceil(f.x + f.w) - std::floor(f.x)),
                       static_cast<int>(std::ceil(f.y + f.h) - std::floor(f.y))};
            // A nested mask can only narrow the clip; without overlap it becomes zero-sized and
            // the early return below applies.
            if (clipped) {
                SDL_Rect both;
                if (!SDL_IntersectRect(&r, &clip, &both)) both = {0, 0, 0, 0};
                r = both;
            }
            clip = r;
            clipped = true;
            if (r.w <= 0 || r.h <= 0) {
                // The batch has not been given the new clip yet, so putting these two fields back
                // is enough.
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
            // The child's matrix applies first and then the parent's, so the product still maps
            // local space to canvas space.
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

namespace {
uint64_t gCanvasEpoch = 1;
}  // namespace

Canvas::Canvas() {
    ++gCanvasEpoch;
}

uint64_t Canvas::epoch() {
    return gCanvasEpoch;
}

Canvas::~Canvas() {
    ++gCanvasEpoch;
    auto& list = Canvases();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

float Canvas::scaleFactor() {
    int w = Screen::width();
    // A content width of 540 gives 0.5. Without a width yet, 1 keeps the divisions by this scale
    // finite.
    return w > 0 ? w / kReferenceWidth : 1.0f;
}

Vec2 Canvas::canvasSize() {
    int h = Screen::height();
    // A 540 x 1200 content area has scale 0.5, so its canvas is 1080 x 2400.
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
    // A nested canvas is reached by its root's walk, so showing it as a layer too would draw it
    // twice.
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
    // Flips y while scaling: at scale 0.5 and content height 960, canvas y 100 lands at pixel 960
    // - 50 = 910.
    w.draw.toPixels = {s, 0, 0, -s, 0, ContentHeight()};
    w.draw.pixelsPerUnit = s;
    // Masks restore to the content area, never to no clip at all.
    w.clip = {0, 0, Screen::width(), Screen::height()};
    // Starting clipped also lets OutsideClip skip graphics wholly off the content area.
    w.clipped = true;
    w.Node(gameObject(), rt->LocalToCanvas(), rt->rect(), 1.0f);
}

}  // namespace engine
