/*
 * Collects parameters, states and transitions by name and turns the transitions into index form on
 * demand. Every Add raises one version number, and resolved() rebuilds its list only when that
 * number has moved, so asking for it each frame is cheap. A transition with an unknown name is
 * left out until a later Add supplies it. Indices stay valid because nothing is removed or
 * reordered.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Log.h"

namespace engine {

void AnimatorController::AddInt(const std::string& name, int defaultValue) {
    parameters_.push_back({name, AnimatorParameterType::Int, defaultValue});
    ++version_;
}

void AnimatorController::AddBool(const std::string& name, bool defaultValue) {
    parameters_.push_back({name, AnimatorParameterType::Bool, defaultValue ? 1 : 0});
    ++version_;
}

void AnimatorController::AddTrigger(const std::string& name) {
    parameters_.push_back({name, AnimatorParameterType::Trigger, 0});
    ++version_;
}

AnimatorState& AnimatorController::AddState(const std::string& name,
                                            std::shared_ptr<AnimationClip> clip, float speed) {
    states_.push_back({name, std::move(clip), speed});
    ++version_;
    // The reference is good until the next AddState, which may move the vector's elements. Edits
    // through it do not raise the version.
    return states_.back();
}

void AnimatorController::AddTransition(const std::string& from, const std::string& to,
                                       std::vector<AnimatorCondition> conditions, bool onClipEnd) {
    transitions_.push_back({from, to, std::move(conditions), onClipEnd});
    ++version_;
}

// Of several parameters with the same name the first added is found, whatever its type.
int AnimatorController::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The list is rebuilt in place, so references into it end with the first call after an Add.
const std::vector<AnimatorController::ResolvedTransition>& AnimatorController::resolved() const {
    if (resolvedVersion_ == version_) return resolved_;
    resolvedVersion_ = version_;
    resolved_.clear();
    // Any-state transitions are checked first, as they interrupt whatever plays.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : transitions_) {
            // Pass 0 takes the transitions with an empty from, pass 1 the rest; within a pass the
            // order of adding is kept.
            if ((pass == 0) != t.from.empty()) continue;
            std::string label = "\"" + (t.from.empty() ? std::string("any state") : t.from) +
                                "\" -> \"" + t.to + "\"";
            ResolvedTransition r{-1, FindState(t.to), {}, t.onClipEnd, false};
            // Checking goes on after a failure, so each unknown name in the transition gets its
            // own message.
            bool ok = true;
            if (!t.from.empty()) {
                r.from = FindState(t.from);
                if (r.from < 0) {
                    LogOnce("Animator transition " + label + " starts at an unknown state");
                    ok = false;
                }
            }
            if (r.to < 0) {
                LogOnce("Animator transition " + label + " leads to an unknown state");
                ok = false;
            }
            for (const AnimatorCondition& c : t.conditions) {
                int p = FindParameter(c.parameter);
                if (p < 0) {
                    LogOnce("Animator transition " + label + " tests an unknown parameter \"" +
                            c.parameter + "\"");
                    ok = false;
                    continue;
                }
                r.conditions.push_back({p, c.mode, c.threshold});
                if (parameters_[p].type == AnimatorParameterType::Trigger &&
                    c.mode == ConditionMode::If)
                    r.consumesTrigger = true;
            }
            if (ok) resolved_.push_back(std::move(r));
        }
    }
    return resolved_;
}

void AnimatorController::LogOnce(const std::string& message) const {
    if (logged_.insert(message).second) Log::Error(message);
}

}  // namespace engine
