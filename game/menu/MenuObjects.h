#pragma once
#include "engine/core/GameObject.h"

// What the menu's controllers do to the objects the scene content gives them, any of which
// the content may leave out.
namespace game::menuobjects {

inline void Show(engine::GameObject* object, bool show) {
    if (object) object->SetActive(show);
}

// Removes every child (at the end of the frame, as every removal is): a list built again.
inline void DestroyChildren(engine::GameObject* parent) {
    if (!parent) return;
    for (int i = 0; engine::GameObject* child = parent->GetChild(i); ++i)
        engine::GameObject::Destroy(child);
}

}  // namespace game::menuobjects
