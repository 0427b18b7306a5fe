#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Position, rotation about the view axis (degrees, counter-clockwise) and scale, relative to
// the parent; world values are derived through the parent chain.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Changed();
    }
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        Changed();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Changed();
    }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vec2 lossyScale() const;

    // Local point to world and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // Local +x and +y axes in world space.
    Vec2 right() const;
    Vec2 up() const;

    Transform* parent() const { return parent_; }
    // Moves under a new parent (nullptr: the root); keeps the world position by default.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& other) const;
    Transform* Find(const char* childName) const;  // direct child by name

    // A count that every change of any transform's place, turn, scale or parent moves on:
    // whoever keeps something worked out from a world pose keeps the count it read with it,
    // and need not work it out again while neither this transform nor a parent has changed.
    static uint64_t changeCount() { return changeCount_; }
    bool ChangedSince(uint64_t count) const {
        for (const Transform* t = this; t; t = t->parent_)
            if (t->changedAt_ > count) return true;
        return false;
    }

private:
    friend class GameObject;
    friend class Engine;
    void Detach();
    void Changed() { changedAt_ = ++changeCount_; }

    static inline uint64_t changeCount_ = 0;
    GameObject& owner_;
    uint64_t changedAt_ = ++changeCount_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
