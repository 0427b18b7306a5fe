/*
 * Stores keyframed curves and writes their values at a given time onto a tree of objects. Add
 * checks and sorts the keys, splits the path and stretches the clip's length, while AddColor feeds
 * it one curve for each colour channel. Sample then takes the curves in the order they were added,
 * finds each target below the root, evaluates the curve and hands the number to Apply, which
 * changes that one property. When two curves drive the same property of one object, the later one
 * therefore wins.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ColorTarget.h"

namespace engine {
namespace {

// Empty parts are dropped, so "a//b/" gives "a" and "b". An empty path gives no parts at all,
// which ResolvePath takes to mean the root itself.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) out.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return out;
}

// The first match in component order wins; null when the object has nothing that can be coloured.
ColorTarget* FirstColorTarget(GameObject& object) {
    for (const auto& c : object.components())
        if (auto* t = dynamic_cast<ColorTarget*>(c.get())) return t;
    return nullptr;
}

// Position, scale and colour are read, changed in part and written back, so curves for x and y or
// for single channels can share an object without wiping each other's values.
void Apply(GameObject& target, AnimProperty property, float value) {
    Transform& tr = target.transform();
    switch (property) {
        case AnimProperty::PositionX: {
            Vec3 p = tr.localPosition();
            p.x = value;
            tr.SetLocalPosition(p);
            return;
        }
        case AnimProperty::PositionY: {
            Vec3 p = tr.localPosition();
            p.y = value;
            tr.SetLocalPosition(p);
            return;
        }
        case AnimProperty::ScaleX:
        case AnimProperty::ScaleY:
        case AnimProperty::Scale: {
            Vec3 s = tr.localScale();
            // Scale passes both tests and sets x and y alike; ScaleX and ScaleY each pass one. z
            // keeps its value.
            if (property != AnimProperty::ScaleY) s.x = value;
            if (property != AnimProperty::ScaleX) s.y = value;
            tr.SetLocalScale(s);
            return;
        }
        case AnimProperty::Rotation:
            tr.SetLocalRotation(value);
            return;
        case AnimProperty::Active: {
            // Exactly 0.5 counts as inactive. SetActive is called only on a real change, not on
            // every sampled frame.
            bool active = value > 0.5f;
            if (target.activeSelf() != active) target.SetActive(active);
            return;
        }
        case AnimProperty::ColorR:
        case AnimProperty::ColorG:
        case AnimProperty::ColorB:
        case AnimProperty::Alpha: {
            ColorTarget* ct = FirstColorTarget(target);
            if (!ct) return;
            Color c = ct->GetColor();
            // Only colours are limited to 0 to 1; positions, scales and rotations take the value
            // as it comes.
            float v = Clamp01(value);
            if (property == AnimProperty::ColorR)
                c.r = v;
            else if (property == AnimProperty::ColorG)
                c.g = v;
            else if (property == AnimProperty::ColorB)
                c.b = v;
            else
                c.a = v;
            ct->SetColor(c);
            return;
        }
    }
}

}  // namespace

// Before the first key and after the last the end values hold, and a curve without keys gives 0.
// Past those returns t lies strictly between two keys, so the walk below stops at a valid index.
// Keys must be sorted by time, which Add sees to.
float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // First key later than t; keys are few, a linear walk is enough.
    size_t i = 1;
    while (i < keys.size() && keys[i].time <= t) ++i;
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    // Active does not blend: it holds the earlier key's value until the next key's time is
    // reached.
    if (property == AnimProperty::Active) return a.value;
    float span = b.time - a.time;
    // The easing comes from the key being left. With keys (0, 0) and (2, 10), t = 0.5 gives u =
    // 0.25, and an even ease then yields 2.5.
    float u = span > 0 ? (t - a.time) / span : 1.0f;
    return Lerp(a.value, b.value, ApplyEase(a.ease, u));
}

AnimationClip& AnimationClip::Add(const std::string& path, AnimProperty property,
                                  std::vector<Keyframe> keys) {
    if (keys.empty()) {
        Log::Error("Animation curve for \"" + path + "\" has no keyframes; ignored");
        return *this;
    }
    // One bad key rejects the whole curve, leaving the clip and its length as they were. A NaN
    // time would also break the ordering that the sort relies on.
    for (const Keyframe& k : keys)
        if (!std::isfinite(k.time) || !std::isfinite(k.value) || k.time < 0) {
            Log::Error("Animation curve for \"" + path +
                       "\" has a keyframe with a negative or non-finite time or value; ignored");
            return *this;
        }
    // Stable, so keys with equal times stay in the order given; Evaluate steps past all of them
    // and goes on from the last, which allows a sudden jump.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    AnimationCurve curve;
    curve.path = path;
    curve.property = property;
    curve.keys = std::move(keys);
    curve.segments = SplitPath(path);
    length = std::max(length, curve.keys.back().time);
    curves.push_back(std::move(curve));
    return *this;
}

AnimationClip& AnimationClip::AddColor(const std::string& path, const std::vector<ColorKey>& keys) {
    // The order here must match that of v below, as one index picks from both.
    const AnimProperty channels[] = {AnimProperty::ColorR, AnimProperty::ColorG,
                                     AnimProperty::ColorB, AnimProperty::Alpha};
    for (int c = 0; c < 4; ++c) {
        std::vector<Keyframe> curve;
        for (const ColorKey& k : keys) {
            const float v[] = {k.color.r, k.color.g, k.color.b, k.color.a};
            curve.push_back({k.time, v[c], k.ease});
        }
        Add(path, channels[c], std::move(curve));
    }
    return *this;
}

// Goes down one child name at a time. A missing child or one already destroyed gives null.
GameObject* AnimationClip::ResolvePath(GameObject& root, const std::vector<std::string>& segments) {
    GameObject* at = &root;
    for (const std::string& name : segments) {
        Transform* child = at->transform().Find(name.c_str());
        if (!child || child->gameObject().destroyed()) return nullptr;
        at = &child->gameObject();
    }
    return at;
}

// t is used as given, neither wrapped nor cut at length, so looping is up to the caller.
void AnimationClip::Sample(GameObject& root, float t) const {
    for (const AnimationCurve& curve : curves) {
        // Looked up on every write: children may be destroyed or renamed between frames.
        GameObject* target = ResolvePath(root, curve.segments);
        if (target) {
            Apply(*target, curve.property, curve.Evaluate(t));
        } else if (!curve.missingReported) {
            // Reported once for each curve, not once for each root, so a clip sampled on many
            // objects does not fill the log every frame. The curve is still looked up each time
            // and works as soon as the object exists.
            curve.missingReported = true;
            Log::Error("Animation curve path \"" + curve.path + "\" names no object below \"" +
                       root.name() + "\"");
        }
    }
}

}  // namespace engine
