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
    int animatorCount() const;

  private:
    std::vector<Animator*> animators_;
    bool compact_ = false;
};

}  // namespace engine
