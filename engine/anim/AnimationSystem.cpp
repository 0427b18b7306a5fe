/*
 * Keeps the active animators sorted by the number each got at registration and steps them in that
 * order once a frame. Activity changes insert or erase by binary search on that number. Both edits
 * shift the cursor of a running pass, so switching animators midway neither skips nor repeats
 * another.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

void AnimationSystem::LateUpdate() {
    stepping_ = true;
    for (cursor_ = 0; cursor_ < active_.size();) {
        // The cursor moves on before the call: an animator erased during its own step then lies
        // behind it, and Erase pulls it back onto the successor.
        Animator* a = active_[cursor_++];
        a->Evaluate(a->unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
    }
    stepping_ = false;
}

void AnimationSystem::Register(Animator* animator) {
    animator->woke_ = ++woken_;
    ++registered_;
    if (animator->reportedActive()) Insert(animator);
}

void AnimationSystem::Unregister(Animator* animator) {
    if (animator->woke_ == 0) return;
    Erase(animator);
    // Cleared after Erase, which searches by this number. Zero means not registered, as numbers
    // start at 1.
    animator->woke_ = 0;
    --registered_;
}

void AnimationSystem::ActiveChanged(Animator* animator, bool active) {
    if (animator->woke_ == 0) return;
    if (active)
        Insert(animator);
    else
        Erase(animator);
}

void AnimationSystem::Insert(Animator* animator) {
    auto before = [](const Animator* a, const Animator* b) { return a->woke_ < b->woke_; };
    auto at = std::upper_bound(active_.begin(), active_.end(), animator, before);
    if (at != active_.begin() && *(at - 1) == animator) return;  // already there
    const size_t index = static_cast<size_t>(at - active_.begin());
    active_.insert(at, animator);
    if (stepping_ && index < cursor_) ++cursor_;
}

void AnimationSystem::Erase(Animator* animator) {
    auto before = [](const Animator* a, const Animator* b) { return a->woke_ < b->woke_; };
    auto at = std::lower_bound(active_.begin(), active_.end(), animator, before);
    if (at == active_.end() || *at != animator) return;
    const size_t index = static_cast<size_t>(at - active_.begin());
    active_.erase(at);
    if (stepping_ && index < cursor_) --cursor_;
}

}  // namespace engine
