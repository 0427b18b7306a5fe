#pragma once
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

// The world pose a body syncs with, read the way Transform reads it (the same numbers), but
// without walking up the chain when there is none: every step touches every body this way.
inline Vec3 WorldPosition(const Transform& t) {
    return t.parent() ? t.position() : t.localPosition();
}

inline float WorldRotation(const Transform& t) {
    return t.parent() ? t.rotation() : t.localRotation() + 0.0f;
}

// The world height of the transform: the parents' offsets added in Transform's order, which
// needs no turning of the position as position().z would.
inline float WorldZ(const Transform& t) {
    float z = t.localPosition().z;
    for (const Transform* p = t.parent(); p; p = p->parent()) z = z + p->localPosition().z;
    return z;
}

inline void SetWorldPosition(Transform& t, Vec3 p) {
    if (t.parent())
        t.SetPosition(p);
    else
        t.SetLocalPosition(p);
}

}  // namespace engine
