/*
 * Works out interface rectangles on demand from anchors, pivot, sizeDelta and the transform's
 * local position. Sizes and matrices are found by climbing the parents until a root canvas, which
 * takes the canvas size, or an object whose parent has no rectangle. Nothing but the object's own
 * canvas is cached, so a changed field shows in the next query. The variants that take a parent
 * size or rectangle spare tree walks the climb.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace engine {
namespace {
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

RectTransform* AddRect(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return rt;
    return object.AddComponent<RectTransform>();
}

Vec2 RectTransform::anchoredPosition() const {
    return transform().localPosition().xy();
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Vec3 l = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, l.z});
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // Keeps climbing after a hit, so the topmost canvas wins over nested ones.
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

const Canvas* RectTransform::OwnCanvas() const {
    if (canvasEpoch_ != Canvas::epoch()) {
        // A null result is kept too, so objects without a canvas also skip the lookup until the
        // epoch changes.
        ownCanvas_ = GetComponent<Canvas>();
        canvasEpoch_ = Canvas::epoch();
    }
    return ownCanvas_;
}

static bool IsCanvasRoot(const Canvas* own) {
    return own && own->isRootCanvas();
}

Rect RectTransform::RectIn(Vec2 parentSize) const {
    // Anchors from 0 to 1 in a parent 400 wide with a sizeDelta of -20 give a width of 380; a
    // centred pivot then puts the left edge at -190.
    Vec2 size = IsCanvasRoot(OwnCanvas()) ? Canvas::canvasSize()
                                          : Mul(anchorMax - anchorMin, parentSize) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    if (IsCanvasRoot(OwnCanvas())) return RectIn({});
    RectTransform* p = parentRect();
    // Without a parent rectangle the anchors span nothing and the size is sizeDelta alone.
    return RectIn(p ? p->rect().size() : Vec2{});
}

Vec2 RectTransform::PositionIn(const Rect& parentRect) const {
    // The reference point lies between the anchors at the pivot's fraction. It is measured from
    // the parent's minimum corner because the parent's origin is its pivot: in a centred parent
    // 400 wide, anchors at 0 and an offset of 30 give -170.
    Vec2 ref{Lerp(anchorMin.x, anchorMax.x, pivot.x), Lerp(anchorMin.y, anchorMax.y, pivot.y)};
    return parentRect.min() + Mul(ref, parentRect.size()) + anchoredPosition();
}

Vec2 RectTransform::PositionInParent() const {
    RectTransform* p = parentRect();
    return p ? PositionIn(p->rect()) : anchoredPosition();
}

Affine2D RectTransform::LocalMatrixIn(const Rect& parentRect) const {
    const Transform& t = transform();
    Vec3 s = t.localScale();
    return Affine2D::TRS(PositionIn(parentRect), t.localRotation(), {s.x, s.y});
}

Affine2D RectTransform::LocalToCanvas() const {
    // The root's local origin is its pivot and canvas space starts at the bottom-left, so only
    // this shift is needed; the root's own position, rotation and scale are not used.
    if (IsCanvasRoot(OwnCanvas())) return Affine2D::Translate(Mul(pivot, Canvas::canvasSize()));
    RectTransform* p = parentRect();
    if (!p) {
        const Transform& t = transform();
        Vec3 s = t.localScale();
        return Affine2D::TRS(anchoredPosition(), t.localRotation(), {s.x, s.y});
    }
    return p->LocalToCanvas() * LocalMatrixIn(p->rect());
}

Affine2D RectTransform::ChildToCanvas(const RectTransform& child, const Affine2D& mine) const {
    return mine * child.LocalMatrixIn(rect());
}

Vec2 RectTransform::CanvasToLocal(Vec2 canvasPoint) const {
    return LocalToCanvas().Inverse().Apply(canvasPoint);
}

bool RectTransform::ContainsCanvasPoint(Vec2 canvasPoint) const {
    return rect().Contains(CanvasToLocal(canvasPoint));
}

Rect RectTransform::worldRect() const {
    Rect r = rect();
    Affine2D m = LocalToCanvas();
    // All four corners are needed, since under rotation any of them may be the outermost.
    Vec2 c[4] = {m.Apply(r.min()), m.Apply({r.x + r.width, r.y}), m.Apply(r.max()),
                 m.Apply({r.x, r.y + r.height})};
    Vec2 lo = c[0], hi = c[0];
    for (Vec2 p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void RectTransform::SetSize(Vec2 size) {
    RectTransform* p = parentRect();
    Vec2 parentSize = p ? p->rect().size() : Vec2{};
    // Reverses the sum in RectIn. It holds for the parent's present size only: with the anchors
    // apart, a later change of the parent changes this rectangle too.
    sizeDelta = size - Mul(anchorMax - anchorMin, parentSize);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // Insets point inwards but offsets grow right and up, hence the minus signs for right and top.
    SetOffsets({left, bottom}, {-right, -top});
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(sizeDelta, pivot);
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(sizeDelta, Vec2{1, 1} - pivot);
}

void RectTransform::SetOffsets(Vec2 omin, Vec2 omax) {
    sizeDelta = omax - omin;
    // Uses the sizeDelta just set. Offsets of 10 and -20 give a sizeDelta of -30 and, with a
    // centred pivot, a position of -5.
    SetAnchoredPosition(omin + Mul(sizeDelta, pivot));
}

}  // namespace engine
