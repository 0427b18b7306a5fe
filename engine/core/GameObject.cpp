/*
 * Creates objects and carries activity and destruction down the transform tree. A component awakes
 * when its object is active and no scene is being built: its Start is queued, Awake runs, then its
 * active state is applied. Destroying only switches off and marks a subtree and notifies the
 * engine, which removes it later.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    auto* object = new GameObject(std::move(name));
    Engine::Current().Register(object);
    if (parent) object->transform_.SetParent(&parent->transform_, false);
    return object;
}

void GameObject::Destroy(GameObject* object) {
    if (object) object->MarkDestroyed();
}

// Switches off first, so awoken components are updated while destroyed() still reads false. Once
// marked, the object cannot be switched on again, and a repeated call returns at once.
void GameObject::MarkDestroyed() {
    if (destroyed_) return;
    SetActive(false);
    destroyed_ = true;
    Engine::Current().NoteDestroyed();
    for (Transform* c : transform_.children()) c->gameObject().MarkDestroyed();
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Only a root can survive on its own; a child goes with its root.
    object->transform_.SetParent(nullptr);
    object->dontDestroy_ = true;
}

// Only the root's flag counts: a flagged object later put under a parent follows that parent's
// root.
bool GameObject::survivesSceneChange() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject().dontDestroy_;
}

GameObject* GameObject::Find(std::string_view name) {
    for (GameObject* o : Engine::Current().objects())
        if (!o->destroyed_ && o->activeInHierarchy_ && o->name_ == name) return o;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* o : Engine::Current().objects())
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) return o;
    return nullptr;
}

GameObject* GameObject::parent() const {
    return transform_.parent() ? &transform_.parent()->gameObject() : nullptr;
}

GameObject* GameObject::GetChild(int index) const {
    Transform* t = transform_.GetChild(index);
    return t ? &t->gameObject() : nullptr;
}

void GameObject::SetLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    // Colliders refilter their contacts when the layer changes.
    for (auto& c : components_)
        if (c->awoken_ && c->liveState_) {
            // layer_ already holds the new value, so the second call sees it.
            c->OnActiveChanged(false);
            c->OnActiveChanged(true);
        }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || (active && destroyed_)) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

// Parents are settled before their children, as each child reads its parent's cached state.
// Switching on a child of an inactive parent thus changes only activeSelf_.
void GameObject::RefreshActiveInHierarchy() {
    GameObject* p = parent();
    bool now = activeSelf_ && !destroyed_ && (!p || p->activeInHierarchy_);
    if (now == activeInHierarchy_) {
        // Children may still differ (a freshly parented subtree).
        for (Transform* c : transform_.children()) c->gameObject().RefreshActiveInHierarchy();
        return;
    }
    activeInHierarchy_ = now;
    Engine& engine = Engine::Current();
    // By index, as an Awake in here may add components and move the vector's storage.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (now && !c.awoken_ && !engine.building())
            AwakeComponent(c);
        else if (c.awoken_)
            c.SetActiveAndEnabled(c.isActiveAndEnabled());
    }
    for (Transform* c : transform_.children()) c->gameObject().RefreshActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    Engine& engine = Engine::Current();
    c.attachIndex_ = engine.TakeAttachIndex();
    components_.push_back(std::move(component));
    // During scene building the object is queued to awake later. On an inactive object the
    // component waits until RefreshActiveInHierarchy finds it active.
    if (engine.building())
        engine.QueueAwake(this);
    else if (activeInHierarchy_)
        AwakeComponent(c);
}

void GameObject::AwakeComponent(Component& c) {
    if (c.awoken_) return;
    // Set before Awake, so an Awake that toggles its own object cannot run a second time. Awake
    // may also destroy the object; the component is then not switched on.
    c.awoken_ = true;
    Engine::Current().QueueStart(&c);
    c.Awake();
    if (!destroyed_) c.SetActiveAndEnabled(c.isActiveAndEnabled());
}

}  // namespace engine
