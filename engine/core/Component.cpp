/*
 * Turns changes of the enabled flag into hook calls, made only when the combined state really
 * differs. The phase lists, start queue, removal queue and routines belong to the current Engine,
 * which must therefore exist.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}

void Component::Update() {
    // The engine reads this after the call, so an override that calls the base hook also drops out
    // of the phase.
    noUpdate_ = true;
}

void Component::LateUpdate() {
    noLateUpdate_ = true;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (awoken_) SetActiveAndEnabled(isActiveAndEnabled());
}

void Component::SetActiveAndEnabled(bool value) {
    if (liveState_ == value) return;
    // Stored before the calls below: JoinPhases ignores a component whose liveState_ is still
    // false.
    liveState_ = value;
    if (started_) Engine::Current().PhasesActiveChanged(this, value);
    OnActiveChanged(value);
    // Waiting for Start again: the start queue holds only what could start.
    if (value && !started_) Engine::Current().QueueStart(this);
    if (value) {
        OnEnable();
    } else {
        // Routines stop when their owner is switched off, as pooled objects expect.
        StopAllCoroutines();
        OnDisable();
    }
}

void Component::Destroy(Component* component) {
    if (!component || component->removed_) return;
    component->removed_ = true;
    // Runs OnDisable now if the component was active; OnDestroy and the deletion wait for
    // DestroyPending.
    component->SetEnabled(false);
    Engine::Current().QueueComponentRemoval(component);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Engine::Current().routines().Start(std::move(routine), this);
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (handle) Engine::Current().routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    Engine::Current().routines().StopAllOf(this);
}

}  // namespace engine
