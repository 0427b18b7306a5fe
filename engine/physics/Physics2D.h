#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;

struct Collision2D {
    GameObject* gameObject = nullptr;      // the other object
    Collider2D* collider = nullptr;        // the other collider
    Collider2D* otherCollider = nullptr;   // this object's collider
    Vec2 point;                            // a contact point in world space
    Vec2 normal;                           // from this object towards the other
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;
};

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr uint32_t LayerMask(int layer) { return 1u << layer; }

// Queries and settings of the current engine's physics world.
class Physics2D {
public:
    // Closest hit along the ray within distance on the masked layers; sensors are skipped
    // unless queriesHitTriggers is set.
    static std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance = 1e4f,
                                               uint32_t layerMask = kAllLayers);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static bool queriesHitTriggers;
};

}  // namespace engine
