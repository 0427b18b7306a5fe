/*
 * Converts points, rotations and scales between local and world space by walking the parent chain,
 * and edits the hierarchy. The pose is stored in local terms, so a world setter first converts its
 * argument through the parent, then calls Changed() so that ChangedSince() can spot stale results.
 * SetParent and Detach keep parent_ and the parent's children_ list in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <string_view>

#include "engine/core/GameObject.h"

namespace engine {

// Scales, rotates, then translates, and hands the result up to the parent. With scale 2, rotation
// 90 and position (5, 0), local (1, 0) becomes (2, 0), (0, 2) and then (5, 2); z is only shifted.
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec2 p = Rotate({local.x * localScale_.x, local.y * localScale_.y}, localRotation_);
    Vec3 inParent{p.x + localPosition_.x, p.y + localPosition_.y, local.z + localPosition_.z};
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Ancestors are undone first, then this transform's own steps in reverse order.
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec2 d = Rotate({inParent.x - localPosition_.x, inParent.y - localPosition_.y}, -localRotation_);
    // A zero scale has no inverse, so 1 stands in to avoid dividing by zero.
    float sx = localScale_.x != 0 ? localScale_.x : 1, sy = localScale_.y != 0 ? localScale_.y : 1;
    return {d.x / sx, d.y / sy, inParent.z - localPosition_.z};
}

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Changed();
}

float Transform::rotation() const {
    return localRotation_ + (parent_ ? parent_->rotation() : 0.0f);
}

void Transform::SetRotation(float worldDegrees) {
    localRotation_ = worldDegrees - (parent_ ? parent_->rotation() : 0.0f);
    Changed();
}

Vec2 Transform::lossyScale() const {
    Vec2 s{localScale_.x, localScale_.y};
    if (parent_) {
        Vec2 ps = parent_->lossyScale();
        s = {s.x * ps.x, s.y * ps.y};
    }
    return s;
}

Vec2 Transform::right() const { return Rotate({1, 0}, rotation()); }
Vec2 Transform::up() const { return Rotate({0, 1}, rotation()); }

void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    Changed();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // Read before Detach(), since both values depend on the old parent chain.
    Vec3 world = position();
    float worldRot = rotation();
    Detach();
    parent_ = parent;
    Changed();
    if (parent_) parent_->children_.push_back(this);
    // The local scale is not adjusted, so the world size can still change.
    if (worldPositionStays) {
        SetPosition(world);
        SetRotation(worldRot);
    }
    owner_.RefreshActiveInHierarchy();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the index counts the remaining siblings: in A, B, C, moving A
    // to 1 gives B, A, C. SetAsLastSibling relies on the clamp for its oversized index.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// The walk starts at this, so a transform counts as its own child.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform* Transform::Find(const char* childName) const {
    for (Transform* c : children_)
        if (c->gameObject().name() == std::string_view(childName)) return c;
    return nullptr;
}

}  // namespace engine
