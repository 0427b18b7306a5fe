#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

void AnimationSystem::LateUpdate() {
    // Index loop: an animation that shows an object may wake (and register) another animator.
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        if (!a || !a->reportedActive()) continue;  // registered on waking
        a->Evaluate(a->unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
    }
    if (compact_) {
        animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr),
                         animators_.end());
        compact_ = false;
    }
}

void AnimationSystem::Register(Animator* animator) {
    animators_.push_back(animator);
}

void AnimationSystem::Unregister(Animator* animator) {
    auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it == animators_.end()) return;
    *it = nullptr;  // removed after the pass; a pass may be running
    compact_ = true;
}

int AnimationSystem::animatorCount() const {
    return static_cast<int>(std::count_if(animators_.begin(), animators_.end(),
                                          [](Animator* a) { return a != nullptr; }));
}

}  // namespace engine
