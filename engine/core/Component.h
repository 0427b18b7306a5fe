#pragma once
#include <cstdint>

#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

// Behaviour attached to a GameObject. The engine calls the hooks at fixed moments:
// Awake when created (for a loaded scene: after the whole scene is built, in creation order),
// OnEnable/OnDisable as it becomes active or not, Start once before its first Update,
// Update and LateUpdate every frame while active, the contact hooks after each physics step.
class Component {
  public:
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base hooks note that a class has no such phase: the engine then stops calling it.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Engine use: the state last reported to OnEnable/OnDisable. Once the component has woken
    // it is isActiveAndEnabled() outside those calls, read without a look at the object: the
    // per-frame passes skip pooled objects' components with it.
    bool reportedActive() const { return liveState_; }

    template <class T>
    T* GetComponent() const;

    // Removes a component from its object at the end of the frame; it is switched off at once
    // and gets OnDestroy when it goes. Its object stays.
    static void Destroy(Component* component);

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Bits a kind of component sets when it is made, so that code looking for that kind among
    // the components of many objects every frame (the interface layout) tests a bit instead
    // of casting each component.
    bool HasKind(uint32_t kind) const { return (kinds_ & kind) != 0; }

  protected:
    void AddKind(uint32_t kind) { kinds_ |= kind; }
    // Engine-side components (colliders, renderers) react to their object's activity.
    virtual void OnActiveChanged(bool /*activeAndEnabled*/) {}

  private:
    friend class GameObject;
    friend class Engine;
    void SetActiveAndEnabled(bool value);

    GameObject* owner_ = nullptr;
    uint32_t kinds_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool liveState_ = false;  // last activeAndEnabled reported to OnEnable/OnDisable
    bool removed_ = false;    // Destroy was called on it
    bool queued_ = false;     // waits in the engine's start queue
    bool noUpdate_ = false;   // Update is the base one
    bool noLateUpdate_ = false;
    uint64_t attachIndex_ = 0;  // add order, for ordering the engine's phase lists
};

}  // namespace engine
