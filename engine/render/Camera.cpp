/*
 * Picks the camera to view through and maps between screen pixels and world units. Both
 * conversions put the camera's position at the screen centre and share one scale, so they must
 * change together.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Camera* Camera::main() {
    Camera* first = nullptr;
    for (GameObject* o : Engine::Current().objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        auto* c = o->GetComponent<Camera>();
        if (!c || !c->enabled()) continue;
        if (o->name() == "MainCamera" || o->CompareTag("MainCamera")) return c;
        // Only a fallback: the search goes on because a later MainCamera still wins, and null
        // comes back if no camera qualifies.
        if (!first) first = c;
    }
    return first;
}

float Camera::aspect() const {
    int h = Screen::height();
    return h > 0 ? static_cast<float>(Screen::width()) / h : 1.0f;
}

float Camera::pixelsPerUnit() const {
    // Size 5 on a 600-pixel-high screen gives 600 / 10 = 60; a size of zero or less gives 1.
    return orthographicSize > 0 ? Screen::height() / (2.0f * orthographicSize) : 1.0f;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    float ppu = pixelsPerUnit();
    Vec3 c = transform().position();
    return {c.x + (screen.x - Screen::width() * 0.5f) / ppu,
            c.y + (screen.y - Screen::height() * 0.5f) / ppu, screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    float ppu = pixelsPerUnit();
    Vec3 c = transform().position();
    return {(world.x - c.x) * ppu + Screen::width() * 0.5f,
            (world.y - c.y) * ppu + Screen::height() * 0.5f, world.z};
}

Vec2 Camera::viewMin() const {
    Vec3 c = transform().position();
    // Size 5 at aspect 1.5 reaches 7.5 units left and 5 down.
    return {c.x - orthographicSize * aspect(), c.y - orthographicSize};
}

Vec2 Camera::viewMax() const {
    Vec3 c = transform().position();
    return {c.x + orthographicSize * aspect(), c.y + orthographicSize};
}

}  // namespace engine
