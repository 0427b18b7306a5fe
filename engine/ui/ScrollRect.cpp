/*
 * Scrolls content vertically by changing its anchored y, whether by drag, wheel, fling or a set
 * position. UpdateBounds measures content and view in the view's local space, and CalculateOffset
 * reads those stored bounds to tell how far the content is from a legal place, so the bounds must
 * be fresh before each use. Moves end in SetContentY, which refreshes them and notifies listeners.
 * During a drag the pointer alone moves the content while LateUpdate records samples; after
 * release LateUpdate runs the spring or the fling.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {
// How far content follows a drag past the edge: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // Grows with the overshoot but stays below viewSize, and keeps the sign of the overshoot.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // Polynomial approximation of exp(-x), which keeps the step stable for long frames.
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Having passed the target, the value is set on it and the velocity becomes zero, so the
    // spring does not swing. The division needs a dt above zero, which LateUpdate ensures.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}
}  // namespace

ScrollRect::~ScrollRect() {
    UISystem::Forget(this);
}

RectTransform* ScrollRect::view() const {
    return viewport ? viewport : GetComponent<RectTransform>();
}

float ScrollRect::ContentY() const {
    return content ? content->anchoredPosition().y : 0;
}

void ScrollRect::SetContentY(float y) {
    // A NaN or infinite position would spoil every later sum based on it, so it is dropped here.
    if (!content || !std::isfinite(y)) return;
    Vec2 p = content->anchoredPosition();
    // No movement means no event, so listeners are not called each frame for content at rest.
    if (p.y == y) return;
    content->SetAnchoredPosition({p.x, y});
    UpdateBounds();
    onValueChanged.Invoke(verticalNormalizedPosition());
}

void ScrollRect::UpdateBounds() {
    RectTransform* v = view();
    if (!v || !content) return;
    viewBounds_ = v->rect();
    // The content's rectangle seen from the viewport.
    Affine2D toView = v->LocalToCanvas().Inverse() * content->LocalToCanvas();
    Rect r = content->rect();
    Vec2 c[4] = {toView.Apply(r.min()), toView.Apply(r.max()), toView.Apply({r.x, r.y + r.height}),
                 toView.Apply({r.x + r.width, r.y})};
    float lo = c[0].y, hi = c[0].y;
    for (Vec2 p : c) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    // Content shorter than the view counts as view-sized, sitting at its pivot's side.
    float excess = viewBounds_.height - (hi - lo);
    if (excess > 0) {
        // View from -200 to 200, content from 100 to 200 with its pivot at the top: the excess is
        // 300, the centre moves from 150 to 0 and the bounds match the view, so short content
        // rests at the top without being pulled.
        float center = (lo + hi) * 0.5f - excess * (content->pivot.y - 0.5f);
        lo = center - viewBounds_.height * 0.5f;
        hi = center + viewBounds_.height * 0.5f;
    }
    contentBounds_ = {viewBounds_.x, lo, viewBounds_.width, hi - lo};
}

float ScrollRect::CalculateOffset(float delta) const {
    float lo = contentBounds_.y + delta, hi = contentBounds_.y + contentBounds_.height + delta;
    // Positive when the content's top is below the view's top, which asks for a move up; minOffset
    // is negative when the content's bottom is above the view's bottom. With the view from -200 to
    // 200 and content from -450 to 150 the answer is 50. The small tolerance ignores rounding.
    float maxOffset = viewBounds_.y + viewBounds_.height - hi;
    float minOffset = viewBounds_.y - lo;
    if (maxOffset > 0.001f) return maxOffset;
    if (minOffset < -0.001f) return minOffset;
    return 0;
}

float ScrollRect::verticalNormalizedPosition() {
    UpdateBounds();
    float hidden = contentBounds_.height - viewBounds_.height;
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    if (hidden <= 0.001f) return viewBounds_.y > contentBounds_.y ? 1.0f : 0.0f;
    return (viewBounds_.y - contentBounds_.y) / hidden;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    UpdateBounds();
    value = Clamp01(std::isfinite(value) ? value : 0);
    float hidden = contentBounds_.height - viewBounds_.height;
    // Where the content's bottom must lie: with the view's bottom at -200 and 600 hidden, a value
    // of 1 gives -800, which shows the top.
    float contentMin = viewBounds_.y - value * hidden;
    // A fling still running would carry the content away from the requested place.
    velocity_ = {};
    SetContentY(ContentY() + contentMin - contentBounds_.y);
}

float ScrollRect::PointerInView(Vec2 canvasPoint) const {
    RectTransform* v = view();
    return v ? v->CanvasToLocal(canvasPoint).y : canvasPoint.y;
}

void ScrollRect::BeginDrag(Vec2 canvasPoint) {
    if (!content) return;
    UpdateBounds();
    dragStartPointer_ = PointerInView(canvasPoint);
    dragStartContent_ = ContentY();
    dragging_ = true;
    velocity_ = {};
    sampleCount_ = sampleNext_ = 0;
    // Records the starting position at once, so that even a short drag has something to compare
    // with.
    Sample();
}

void ScrollRect::Sample() {
    samples_[sampleNext_] = {Time::unscaledTime, ContentY()};
    sampleNext_ = (sampleNext_ + 1) % 8;
    sampleCount_ = std::min(sampleCount_ + 1, 8);
}

// The speed over the last tenth of a second: a drag that stopped before the release
// does not fling.
float ScrollRect::ReleaseVelocity() const {
    if (sampleCount_ < 2) return 0;
    const DragSample& newest = samples_[(sampleNext_ + 7) % 8];
    const DragSample* from = nullptr;
    // Walks back from the sample before the newest and keeps the oldest one inside the window.
    // Samples at 0, 0.05 and 0.12 seconds compare the last two; a move from 10 to 80 between them
    // gives 1000 units per second.
    for (int i = 2; i <= sampleCount_; ++i) {
        const DragSample& s = samples_[(sampleNext_ + 8 - i) % 8];
        if (newest.time - s.time > 0.1 + 1e-6) break;
        from = &s;
    }
    if (!from || newest.time - from->time < 1e-4) return 0;
    return static_cast<float>((newest.y - from->y) / (newest.time - from->time));
}

void ScrollRect::Drag(Vec2 canvasPoint) {
    if (!dragging_ || !content) return;
    // Counted from the start of the drag and not from the last position, so the resistance past an
    // edge does not build up and dragging back retraces the same path.
    float pos = dragStartContent_ + PointerInView(canvasPoint) - dragStartPointer_;
    UpdateBounds();
    float offset = CalculateOffset(pos - ContentY());
    pos += offset;
    // The content was first put on the edge, then let out by the reduced distance: 100 past the
    // edge of a view 100 high shows as about 35.
    if (offset != 0) pos -= RubberDelta(offset, viewBounds_.height);
    SetContentY(pos);
}

void ScrollRect::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    velocity_.y = inertia ? ReleaseVelocity() : 0;
}

void ScrollRect::Scroll(float wheelSteps) {
    if (!content || wheelSteps == 0) return;
    UpdateBounds();
    // Wheel up shows what is above: the content moves down. Kept inside the edges.
    float pos = ContentY() - wheelSteps * scrollSensitivity;
    pos += CalculateOffset(pos - ContentY());
    velocity_ = {};
    SetContentY(pos);
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = Time::unscaledDeltaTime;
    // A frame without time would divide by zero in the spring.
    if (dt <= 0) return;
    UpdateBounds();
    float offset = CalculateOffset(0);
    if (!dragging_ && (offset != 0 || velocity_.y != 0)) {
        float pos = ContentY();
        if (offset != 0) {
            float speed = velocity_.y;
            // Past an edge the spring takes over from the fling and starts with its speed, so the
            // content runs on a little before it turns back.
            pos = SmoothDamp(pos, pos + offset, speed, elasticity, dt);
            if (std::fabs(speed) < 1) speed = 0;
            velocity_.y = speed;
        } else if (inertia) {
            // Raising the rate to dt makes the slowing independent of the frame rate: at 0.135,
            // two half-second steps each keep about 0.367, together 0.135.
            velocity_.y *= std::pow(decelerationRate, dt);
            if (std::fabs(velocity_.y) < 1) velocity_.y = 0;
            pos += velocity_.y * dt;
        } else {
            velocity_.y = 0;
        }
        SetContentY(pos);
    }
    if (dragging_) {
        // Sampled once a frame even if the pointer rests, so holding still before release brings
        // the measured speed down to zero.
        Sample();
        velocity_.y = ReleaseVelocity();
    }
}

}  // namespace engine
