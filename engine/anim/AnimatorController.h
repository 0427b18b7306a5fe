#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    int defaultValue = 0;  // integers; booleans as 0/1; triggers start unset
};

// If / IfNot test a boolean or trigger (an integer: non-zero / zero); the others compare an
// integer (or a boolean as 0/1) with the threshold.
enum class ConditionMode { If, IfNot, Equals, NotEquals, Greater, Less };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be null: an empty state of length 0
    float speed = 1;
};

struct AnimatorTransition {
    std::string from;  // "" = from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    // Also waits until the state's clip has played to its end (a looping clip: the end of the
    // cycle now playing).
    bool onClipEnd = false;
};

// States, parameters and transitions, shared by every animator that uses them. Names are
// resolved when an animator first runs, so the order of the Add calls does not matter; a
// transition naming an unknown state or parameter is reported once and never taken.
//
// A transition from any state into the state already playing restarts it only when it
// consumes a trigger; otherwise a condition that stays true would restart it every frame.
class AnimatorController {
  public:
    void AddInt(const std::string& name, int defaultValue = 0);
    void AddBool(const std::string& name, bool defaultValue = false);
    void AddTrigger(const std::string& name);
    // The first state added is the default state.
    AnimatorState& AddState(const std::string& name, std::shared_ptr<AnimationClip> clip,
                            float speed = 1);
    void AddTransition(const std::string& from, const std::string& to,
                       std::vector<AnimatorCondition> conditions, bool onClipEnd = false);

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int FindParameter(const std::string& name) const;  // -1 when none
    int FindState(const std::string& name) const;      // -1 when none

    // Transitions with names turned into indices (engine use).
    struct ResolvedCondition {
        int parameter;
        ConditionMode mode;
        float threshold;
    };
    struct ResolvedTransition {
        int from;  // -1 = any state
        int to;
        std::vector<ResolvedCondition> conditions;
        bool onClipEnd;
        bool consumesTrigger;
    };
    const std::vector<ResolvedTransition>& resolved() const;
    // Bumped by every Add; animators resize their parameter values when it changes.
    int version() const { return version_; }

    // Logs a message once per controller (unknown names and the like).
    void LogOnce(const std::string& message) const;

  private:
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    mutable std::vector<ResolvedTransition> resolved_;
    mutable int resolvedVersion_ = -1;
    mutable std::set<std::string> logged_;
    int version_ = 0;
};

using AnimatorControllerRef = std::shared_ptr<AnimatorController>;

}  // namespace engine
