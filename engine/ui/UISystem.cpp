#include "engine/ui/UISystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {
struct Routing {
    Button* pressed = nullptr;
    Button* hovered = nullptr;
    Slider* slider = nullptr;
    ScrollRect* scroll = nullptr;     // taking the drag
    ScrollRect* candidate = nullptr;  // would take the drag once the pointer moves
    Vec2 pressPoint;
    bool overUI = false;
    Vec2 lastScreen{-1e9f, -1e9f};  // the pointer at the last hit test
    bool lastHitAny = true;         // that test found something
};
Routing& R() {
    static Routing r;
    return r;
}

// Walks one canvas in drawing order; the last hit is the top-most.
struct HitWalker {
    Vec2 point;
    Graphic* hit = nullptr;

    void Node(GameObject& o, const Affine2D& m, const Rect& rect) {
        // One look at each component (this runs for every interface object every frame).
        Graphic* top = nullptr;
        bool masked = false, maskSeen = false;
        for (const auto& c : o.components()) {
            Component* k = c.get();
            if (auto* g = dynamic_cast<Graphic*>(k)) {
                if (g->enabled() && g->raycastTarget) top = g;
            } else if (k->HasKind(CanvasGroup::kKind)) {
                const auto* cg = static_cast<const CanvasGroup*>(k);
                if (cg->enabled() && !cg->blocksRaycasts) return;
            } else if (!maskSeen) {
                if (auto* mask = dynamic_cast<RectMask2D*>(k)) {
                    maskSeen = true;  // the first mask counts, as a look-up would find it
                    masked = mask->enabled();
                }
            }
        }
        Vec2 local = m.Inverse().Apply(point);
        bool inside = rect.Contains(local);
        if (top && inside) hit = top;
        if (masked && !inside) return;
        for (Transform* ct : o.transform().children()) {
            GameObject& child = ct->gameObject();
            if (!child.activeSelf()) continue;
            auto* crt = child.GetComponent<RectTransform>();
            if (!crt) continue;
            Node(child, m * crt->LocalMatrixIn(rect), crt->RectIn(rect.size()));
        }
    }
};

template <class T>
T* FindUp(Graphic* hit) {
    for (GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->parent())
        if (auto* t = o->GetComponent<T>(); t && t->enabled()) return t;
    return nullptr;
}

// The nearest button or slider above the hit (whichever is closer).
void FindControl(Graphic* hit, Button*& button, Slider*& slider) {
    button = nullptr;
    slider = nullptr;
    for (GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->parent()) {
        if (auto* s = o->GetComponent<Slider>(); s && s->enabled()) {
            slider = s;
            return;
        }
        if (auto* b = o->GetComponent<Button>(); b && b->enabled()) {
            button = b;
            return;
        }
    }
}

void Release(Routing& r) {
    if (r.pressed) r.pressed->SetPressed(false);
    if (r.slider) r.slider->PointerUp();
    if (r.scroll) r.scroll->EndDrag();
    r.pressed = nullptr;
    r.slider = nullptr;
    r.scroll = nullptr;
    r.candidate = nullptr;
}
}  // namespace

Graphic* UISystem::Raycast(Vec2 canvasPoint) {
    static std::vector<Canvas*> order;  // reused: routing runs every frame
    order.clear();
    // Top-most first. Canvases are few: a stable insertion sort, which needs no buffer.
    auto above = [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
        return a->layerSequence() > b->layerSequence();  // later canvases draw on top
    };
    for (Canvas* c : Canvas::all()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        order.push_back(c);
        for (size_t i = order.size() - 1; i > 0 && above(order[i], order[i - 1]); --i)
            std::swap(order[i], order[i - 1]);
    }
    for (Canvas* c : order) {
        auto* rt = c->GetComponent<RectTransform>();
        if (!rt) continue;
        HitWalker w;
        w.point = canvasPoint;
        w.Node(c->gameObject(), rt->LocalToCanvas(), rt->rect());
        if (w.hit) return w.hit;
    }
    return nullptr;
}

bool UISystem::IsPointerOverUI() {
    return R().overUI;
}

void UISystem::Forget(const Component* control) {
    Routing& r = R();
    if (r.pressed == control) r.pressed = nullptr;
    if (r.hovered == control) r.hovered = nullptr;
    if (r.slider == control) r.slider = nullptr;
    if (r.scroll == control) r.scroll = nullptr;
    if (r.candidate == control) r.candidate = nullptr;
}

void UISystem::SceneUnloaded() {
    Routing& r = R();
    Release(r);
    r.hovered = nullptr;
    r.overUI = false;
}

void UISystem::EarlyUpdate() {
    Routing& r = R();
    Canvas::ForceUpdateCanvases();
    const Vec2 screen = Input::mousePosition();
    Vec2 p = Canvas::ScreenToCanvas(screen);
    // A still, idle pointer that found nothing last frame needs no new hit test (the walk is
    // most of the interface's frame): interface moving under it is found at its next move, a
    // press or a wheel turn; a phone has no hover anyway.
    const bool idle = !Input::GetMouseButtonDown() && !Input::GetMouseButton() &&
                      !Input::GetMouseButtonUp() && Input::mouseScrollDelta() == 0 &&
                      screen.x == r.lastScreen.x && screen.y == r.lastScreen.y;
    Graphic* hit = nullptr;
    if (!idle || r.lastHitAny || r.pressed || r.slider || r.scroll) {
        hit = Raycast(p);
        r.lastScreen = screen;
        r.lastHitAny = hit != nullptr;
    }

    // Controls that went away or turned off while held let go.
    if (r.pressed && !r.pressed->IsInteractable()) {
        r.pressed->SetPressed(false);
        r.pressed = nullptr;
    }
    if (r.slider && !r.slider->IsInteractable()) {
        r.slider->PointerUp();
        r.slider = nullptr;
    }
    if (r.scroll && !r.scroll->isActiveAndEnabled()) r.scroll = nullptr;
    if (r.candidate && !r.candidate->isActiveAndEnabled()) r.candidate = nullptr;

    Button* hoverButton = nullptr;
    Slider* hoverSlider = nullptr;
    FindControl(hit, hoverButton, hoverSlider);
    if (hoverButton && !hoverButton->IsInteractable()) hoverButton = nullptr;
    if (r.hovered != hoverButton) {
        if (r.hovered) r.hovered->SetHovered(false);
        r.hovered = hoverButton;
        if (r.hovered) r.hovered->SetHovered(true);
    }

    if (Input::GetMouseButtonDown()) {
        Release(r);
        r.pressPoint = p;
        Button* b = nullptr;
        Slider* s = nullptr;
        FindControl(hit, b, s);
        if (s && s->IsInteractable()) {
            r.slider = s;
            s->PointerDown(p);
        } else if (!s) {
            if (b && b->IsInteractable()) {
                r.pressed = b;
                b->SetPressed(true);
            }
            ScrollRect* sr = FindUp<ScrollRect>(hit);
            if (sr && sr->isActiveAndEnabled()) r.candidate = sr;
        }
    }

    if (Input::GetMouseButton() || Input::GetMouseButtonUp()) {
        if (r.slider) {
            r.slider->PointerDrag(p);
        } else if (r.scroll) {
            r.scroll->Drag(p);
        } else if (r.candidate && (p - r.pressPoint).Length() > kDragThreshold) {
            // The drag belongs to the scroll view: a button press under it is cancelled.
            if (r.pressed) r.pressed->SetPressed(false);
            r.pressed = nullptr;
            r.scroll = r.candidate;
            r.candidate = nullptr;
            r.scroll->BeginDrag(r.pressPoint);
            r.scroll->Drag(p);
        }
        if (r.pressed) r.pressed->SetPressed(hoverButton == r.pressed);
    }

    if (Input::GetMouseButtonUp()) {
        Button* clicked = r.pressed && hoverButton == r.pressed ? r.pressed : nullptr;
        Release(r);
        if (clicked && clicked->IsInteractable()) clicked->onClick.Invoke();
    }

    if (float wheel = Input::mouseScrollDelta(); wheel != 0)
        if (ScrollRect* sr = FindUp<ScrollRect>(hit); sr && sr->isActiveAndEnabled())
            sr->Scroll(wheel);

    r.overUI = hit != nullptr || r.pressed || r.slider || r.scroll;
}

}  // namespace engine
