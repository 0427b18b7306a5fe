#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// What a curve drives on its target object. Positions are the transform's local position
// (for interface objects that is the anchored position), rotation is in degrees, colours go
// through the target's first ColorTarget component, Active shows the object while the
// value is above 0.5 and switches at its keyframes (never part-way between two).
enum class AnimProperty {
    PositionX,
    PositionY,
    ScaleX,
    ScaleY,
    Scale,  // uniform: x and y together
    Rotation,
    ColorR,
    ColorG,
    ColorB,
    Alpha,
    Active,
};

struct Keyframe {
    float time = 0;
    float value = 0;
    Ease ease = Ease::Linear;  // shape of the segment from this key to the next
};

// One animated property of one object below the animator's object.
struct AnimationCurve {
    std::string path;  // child names separated by '/', "" = the animator's own object
    AnimProperty property = AnimProperty::PositionX;
    std::vector<Keyframe> keys;            // sorted by time
    std::vector<std::string> segments;     // path split at '/', filled by AnimationClip::Add
    mutable bool missingReported = false;  // a path naming no object is logged once

    // Value at time t: held flat before the first and after the last key. Active curves step.
    float Evaluate(float t) const;
};

struct ColorKey {
    float time = 0;
    Color color;
    Ease ease = Ease::Linear;
};

// A timeline of curves with a known length, the time code waits on.
class AnimationClip {
  public:
    AnimationClip() = default;
    explicit AnimationClip(float length, bool loop = false) : length(length), loop(loop) {}

    // Seconds. Add() extends it to the last key if that lies later; it may be set longer.
    float length = 0;
    bool loop = false;
    std::vector<AnimationCurve> curves;

    // Adds a curve; keys are sorted by time. A curve without keys, or with a key whose time or
    // value is not a finite number, is refused with an error naming the path.
    AnimationClip& Add(const std::string& path, AnimProperty property, std::vector<Keyframe> keys);
    // Four curves at once: ColorR, ColorG, ColorB and Alpha.
    AnimationClip& AddColor(const std::string& path, const std::vector<ColorKey>& keys);

    // Writes every curve at time t onto the objects below root.
    void Sample(GameObject& root, float t) const;

    // The object a curve path names below root, or nullptr.
    static GameObject* ResolvePath(GameObject& root, const std::vector<std::string>& segments);
};

using AnimationClipRef = std::shared_ptr<AnimationClip>;

}  // namespace engine
