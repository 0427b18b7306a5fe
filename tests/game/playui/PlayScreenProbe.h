#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/PlayScreenTheme.h"

// Finding and measuring the play screen's objects, as a finger and an eye would.
namespace playui {

constexpr float kDimAlpha = game::playscreen::kDim.a;

// An object below `root` by its path of names ("TopBar/PauseButton"); nullptr when none.
inline engine::GameObject* Below(engine::GameObject* root, const std::string& path) {
    engine::GameObject* o = root;
    size_t from = 0;
    while (o && from <= path.size()) {
        const size_t slash = path.find('/', from);
        const std::string name =
            path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        engine::Transform* child = o->transform().Find(name.c_str());
        o = child ? &child->gameObject() : nullptr;
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    return o;
}

// An object of the play screen's canvas.
inline engine::GameObject* Ui(const std::string& path) {
    return Below(engine::GameObject::Find("PlayScreen"), path);
}

inline engine::Rect CanvasRect(const engine::GameObject& o) {
    return o.GetComponent<engine::RectTransform>()->worldRect();
}

// The screen pixel at the middle of an interface object.
inline engine::Vec2 ScreenCentre(const engine::GameObject& o) {
    return engine::Canvas::CanvasToScreen(CanvasRect(o).center());
}

}  // namespace playui
