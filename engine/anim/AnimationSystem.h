#pragma once
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Animator;

// Steps every active animator once a frame, after every component's LateUpdate, in the order
// the animators woke.
class AnimationSystem : public EngineSystem {
  public:
    void LateUpdate() override;

    void Register(Animator* animator);
    void Unregister(Animator* animator);
    void ActiveChanged(Animator* animator, bool active);
    int animatorCount() const { return registered_; }

  private:
    void Insert(Animator* animator);
    void Erase(Animator* animator);

    // The active ones, in waking order: a frame visits these, not the pooled ones. An
    // animator switched on or off during the pass moves the cursor (the next place) with
    // the list, so it is stepped in this pass when it comes after the one that switched it.
    std::vector<Animator*> active_;
    size_t cursor_ = 0;
    bool stepping_ = false;
    uint64_t woken_ = 0;
    int registered_ = 0;
};

}  // namespace engine
