#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationSystem;

// Runs an AnimatorController on its object's subtree. Evaluated by the AnimationSystem after
// every component's LateUpdate: parameters set during the frame take effect that same frame.
//
// Each frame: the current state's time advances, then at most one transition is taken (any-
// state transitions first, then the current state's, in the order added); the state left is
// written at its final time first, so a clip's last keyframe is always shown. A clip that is
// not looping holds its last pose once it has ended and stops writing, so game code may change
// those properties afterwards. Properties a state does not animate keep their last value.
//
// Switching the object off returns the animator to its default state with default parameters
// (parameters set while it is off are kept), so a pooled object starts over when shown again.
class Animator : public Component {
  public:
    ~Animator() override;

    void SetController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<AnimatorController>& controller() const { return controller_; }

    // Unknown names (or the wrong kind of parameter) are logged once and ignored.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;

    // Enters a state at once, from its start, and writes its first frame.
    void Play(const std::string& stateName);
    // "" before the first evaluation or without a controller.
    const std::string& currentState() const;
    // Length in seconds of the current state's clip (0 when none).
    float currentClipLength() const;
    // Seconds the current state has played (its clip time, not wrapped for loops).
    float currentStateTime() const { return static_cast<float>(stateTime_); }

    bool unscaledTime = false;  // runs on real time: interface that moves while the game is paused
    float speed = 1;            // multiplies every state's speed

    // One step of dt seconds (the AnimationSystem calls it with the frame's time).
    void Evaluate(float dt);

    void Awake() override;
    void OnActiveChanged(bool active) override;
    void OnDisable() override;

  private:
    int ParameterIndex(const std::string& name, AnimatorParameterType type) const;
    void SyncParameters();
    void ResetToDefault();
    void EnterState(int index);
    void WriteState(float time);
    bool ConditionsHold(const AnimatorController::ResolvedTransition& t) const;

    std::shared_ptr<AnimatorController> controller_;
    std::vector<int> values_;  // per controller parameter; triggers 0/1
    int syncedVersion_ = -1;
    int state_ = -1;
    double stateTime_ = 0;
    bool settled_ = false;  // a non-looping clip ended and its last pose is written
    // Settled, and a pass found no transition to take: until a parameter, the state or the
    // controller changes, none can be taken, so the passes only keep the time.
    bool quiet_ = false;
    AnimationSystem* system_ = nullptr;
    uint64_t woke_ = 0;  // its place in the system's order, which is the order of waking
    friend class AnimationSystem;
    mutable bool loggedNoController_ = false;
};

}  // namespace engine
