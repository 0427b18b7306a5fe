/*
 * Joins a name, tag, layer and transform to a list of owned components. Components are found by
 * dynamic_cast, so asking for a base class finds derived ones too. Lookups that skip inactive
 * objects read a cached flag combining the object's own switch with its ancestors'. Template
 * bodies that need other complete types follow the class.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

// A named object in the scene: tag, physics layer, active flag, transform, components.
// Objects are owned by the engine; Create makes one, Destroy removes it at the end of the frame.
class GameObject {
public:
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    // Takes the children along; null is ignored. The static lookups skip a destroyed object from
    // then on.
    static void Destroy(GameObject* object);
    static void DontDestroyOnLoad(GameObject* object);

    // First active object with that name (creation order); nullptr when none.
    static GameObject* Find(std::string_view name);
    // Same scan and order as Find, by tag.
    static GameObject* FindWithTag(std::string_view tag);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    // The object's own switch. A child left on under a parent that is off has activeSelf true and
    // activeInHierarchy false.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }
    bool survivesSceneChange() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const;
    GameObject* GetChild(int index) const;

    // On an active object outside scene building, Awake has already run when this returns. What
    // Awake needs must therefore come through the constructor arguments, not be set on the
    // returned pointer.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    // The first match in the order of adding. Each call walks the list, so keep the result where
    // it is needed every frame.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Engine use.
    void RefreshActiveInHierarchy();
    uint64_t creationIndex() const { return creationIndex_; }

private:
    friend class Engine;
    // Private, so that outside code goes through Create, which registers the object with the
    // engine.
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    void AwakeComponent(Component& c);
    void MarkDestroyed();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Cached by RefreshActiveInHierarchy; a change of parent or of activeSelf_ needs a refresh, or
    // lookups read the old state.
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    // Read on the root alone, by survivesSceneChange.
    bool dontDestroy_ = false;
    uint64_t creationIndex_ = 0;
    Transform transform_;
    // Declared last and so destroyed first: component destructors run while transform_ still
    // exists.
    std::vector<std::unique_ptr<Component>> components_;
};

// Attach sets owner_ after the constructor has run, so a component can look up its siblings from
// Awake on, but not while being constructed.
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

// Depth first, the object itself before its children. Unless includeInactive is set, an inactive
// object ends the search of its whole subtree.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
        if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

// Appends to out without clearing it, so a reused vector keeps its earlier entries. An object's
// own matches come before those of its children.
template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* c : transform_.children())
        c->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace engine

#include "engine/core/Engine.h"

namespace engine {
// Defined after Engine.h, as the body needs Engine complete. Destroyed objects are skipped even
// with includeInactive.
template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (GameObject* o : Engine::Current().objects()) {
        if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}
}  // namespace engine
