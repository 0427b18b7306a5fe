/*
 * Plays one state of a shared controller at a time: setters store parameter values, and Evaluate
 * turns them into state changes and clip samples on the object's subtree. Values sit at the same
 * index as their parameter in the controller, and each setter syncs the list before writing. Once
 * a non-looping clip has shown its end, settled_ stops the writing; quiet_ then skips the
 * transition scan too, until a setter, a state change or a controller change clears it. A sample
 * may switch this very object off and so reset the animator, which is why Evaluate looks at state_
 * again after writing.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Accumulated frame times land a hair short of a clip's length; this much counts as there.
constexpr double kEndTolerance = 1e-5;

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Int:
            return "integer";
        case AnimatorParameterType::Bool:
            return "boolean";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "";
}
}  // namespace

Animator::~Animator() {
    // The system holds raw pointers, so this one has to leave its list before the object is gone.
    if (system_) system_->Unregister(this);
}

void Animator::Awake() {
    // Registering twice would change woke_ while the sorted list still relies on it, and count the
    // animator double.
    if (system_) return;
    system_ = Engine::Current().GetSystem<AnimationSystem>();
    if (system_)
        system_->Register(this);
    else
        Log::Error("No animation system: the animator on \"" + gameObject().name() +
                   "\" stays still");
}

void Animator::OnActiveChanged(bool active) {
    if (system_) system_->ActiveChanged(this, active);
}

void Animator::OnDisable() {
    ResetToDefault();
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    // Controller versions start at 0 and rise, so -1 forces the sync inside ResetToDefault to
    // refill the emptied values.
    syncedVersion_ = -1;
    values_.clear();
    ResetToDefault();
}

void Animator::SyncParameters() {
    if (!controller_ || syncedVersion_ == controller_->version()) return;
    syncedVersion_ = controller_->version();
    // A new version may have brought new transitions, so a quiet animator has to scan again.
    quiet_ = false;
    const auto& params = controller_->parameters();
    // Parameters are only ever added, so existing values keep their places.
    for (size_t i = values_.size(); i < params.size(); ++i)
        values_.push_back(params[i].defaultValue);
}

void Animator::ResetToDefault() {
    state_ = -1;
    stateTime_ = 0;
    settled_ = false;
    quiet_ = false;
    if (!controller_) return;
    SyncParameters();
    const auto& params = controller_->parameters();
    for (size_t i = 0; i < params.size() && i < values_.size(); ++i)
        values_[i] = params[i].defaultValue;
}

// Returns the index of a parameter with this name and type, or -1 after logging. Without a
// controller the animator remembers that it has complained; otherwise the controller does, so
// animators sharing it report the same mistake once between them.
int Animator::ParameterIndex(const std::string& name, AnimatorParameterType type) const {
    if (!controller_) {
        if (!loggedNoController_) {
            loggedNoController_ = true;
            Log::Error("Animator on \"" + gameObject().name() +
                       "\" has no controller; parameter \"" + name + "\" ignored");
        }
        return -1;
    }
    int i = controller_->FindParameter(name);
    if (i < 0 || controller_->parameters()[i].type != type) {
        controller_->LogOnce("Animator has no " + std::string(TypeName(type)) + " parameter \"" +
                             name + "\"; ignored");
        return -1;
    }
    return i;
}

void Animator::SetTrigger(const std::string& name) {
    int i = ParameterIndex(name, AnimatorParameterType::Trigger);
    if (i < 0) return;
    SyncParameters();
    // Stays set across frames until a transition testing it with If is taken, ResetTrigger is
    // called or the animator is reset.
    values_[i] = 1;
    quiet_ = false;
}

void Animator::ResetTrigger(const std::string& name) {
    int i = ParameterIndex(name, AnimatorParameterType::Trigger);
    if (i < 0) return;
    SyncParameters();
    values_[i] = 0;
    quiet_ = false;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    int i = ParameterIndex(name, AnimatorParameterType::Trigger);
    // A const getter cannot sync, so the list may be shorter than the controller's; a trigger
    // beyond its end counts as unset.
    return i >= 0 && i < static_cast<int>(values_.size()) && values_[i] != 0;
}

void Animator::SetBool(const std::string& name, bool value) {
    int i = ParameterIndex(name, AnimatorParameterType::Bool);
    if (i < 0) return;
    SyncParameters();
    values_[i] = value ? 1 : 0;
    quiet_ = false;
}

bool Animator::GetBool(const std::string& name) const {
    int i = ParameterIndex(name, AnimatorParameterType::Bool);
    if (i < 0) return false;
    // Not synced yet: answers with the default that the next sync will store.
    if (i >= static_cast<int>(values_.size()))
        return controller_->parameters()[i].defaultValue != 0;
    return values_[i] != 0;
}

void Animator::SetInteger(const std::string& name, int value) {
    int i = ParameterIndex(name, AnimatorParameterType::Int);
    if (i < 0) return;
    SyncParameters();
    values_[i] = value;
    quiet_ = false;
}

int Animator::GetInteger(const std::string& name) const {
    int i = ParameterIndex(name, AnimatorParameterType::Int);
    if (i < 0) return 0;
    if (i >= static_cast<int>(values_.size())) return controller_->parameters()[i].defaultValue;
    return values_[i];
}

void Animator::Play(const std::string& stateName) {
    if (!controller_) {
        if (!loggedNoController_) {
            loggedNoController_ = true;
            Log::Error("Animator on \"" + gameObject().name() + "\" has no controller; Play(\"" +
                       stateName + "\") ignored");
        }
        return;
    }
    int i = controller_->FindState(stateName);
    if (i < 0) {
        controller_->LogOnce("Animator has no state \"" + stateName + "\"");
        return;
    }
    SyncParameters();
    EnterState(i);
    WriteState(0);
}

const std::string& Animator::currentState() const {
    // The name is returned by reference, so the empty one has to outlive the call.
    static const std::string kNone;
    if (!controller_ || state_ < 0 || state_ >= static_cast<int>(controller_->states().size()))
        return kNone;
    return controller_->states()[state_].name;
}

float Animator::currentClipLength() const {
    if (!controller_ || state_ < 0 || state_ >= static_cast<int>(controller_->states().size()))
        return 0;
    const auto& clip = controller_->states()[state_].clip;
    return clip ? clip->length : 0;
}

// Changes only the bookkeeping. Callers follow with WriteState(0), so the new state's first pose
// shows at once.
void Animator::EnterState(int index) {
    state_ = index;
    stateTime_ = 0;
    settled_ = false;
    quiet_ = false;
}

// Needs a controller and a valid state_. A state without a clip writes nothing, which leaves the
// previous pose standing.
void Animator::WriteState(float time) {
    const auto& clip = controller_->states()[state_].clip;
    if (clip) clip->Sample(gameObject(), time);
}

// An empty list holds, so a transition may depend on the clip's end alone. Values are compared as
// floats: Greater with a threshold of 2.5 passes from 3 upwards.
bool Animator::ConditionsHold(const AnimatorController::ResolvedTransition& t) const {
    for (const auto& c : t.conditions) {
        float v = static_cast<float>(values_[c.parameter]);
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0;
                break;
            case ConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case ConditionMode::NotEquals:
                ok = v != c.threshold;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Evaluate(float dt) {
    if (!controller_ || controller_->states().empty()) return;
    SyncParameters();
    if (state_ < 0 || state_ >= static_cast<int>(controller_->states().size())) {
        // The first evaluation shows the default state at time 0 and drops dt; time starts to run
        // on the next one.
        EnterState(0);
        WriteState(0);
        return;
    }
    const AnimatorState& st = controller_->states()[state_];
    const float length = st.clip ? st.clip->length : 0.0f;
    // A looping clip of length 0 is handled as a non-looping one, because the cycle count and fmod
    // below divide by the length.
    const bool loop = st.clip && st.clip->loop && length > 0;
    // Needed to notice a cycle end: with length 0.5, going from 0.48 to 0.52 raises the cycle
    // count from 0 to 1, while 0.52 to 0.56 leaves it at 1.
    const double before = stateTime_;
    // A negative speed product holds the time still. The sum comes before the quiet check so that
    // currentStateTime keeps running.
    stateTime_ += static_cast<double>(dt) * std::max(0.0f, st.speed * speed);
    if (quiet_) return;
    // A loop ends each time it passes the end of a cycle; any other clip once it ran out.
    const bool ended = loop ? std::floor((before + kEndTolerance) / length) <
                                  std::floor((stateTime_ + kEndTolerance) / length)
                            : stateTime_ + kEndTolerance >= length;

    for (const auto& t : controller_->resolved()) {
        if (t.from >= 0 && t.from != state_) continue;
        if (t.from < 0 && t.to == state_ && !t.consumesTrigger) continue;
        if (t.onClipEnd && !ended) continue;
        if (!ConditionsHold(t)) continue;
        // Triggers are used up only after every check has passed, so one tested by a rejected
        // transition remains for another.
        for (const auto& c : t.conditions)
            if (c.mode == ConditionMode::If &&
                controller_->parameters()[c.parameter].type == AnimatorParameterType::Trigger)
                values_[c.parameter] = 0;
        // The state left shows where it got to (its last keyframe if it ran out).
        if (!settled_)
            WriteState(loop ? static_cast<float>(std::fmod(stateTime_, length))
                            : std::min(static_cast<float>(stateTime_), length));
        if (!controller_ || state_ < 0) return;  // the write switched this animator off
        // Time past the end is not carried over: a clip of 1 s left at 1.03 s starts the next
        // state at 0, not at 0.03.
        EnterState(t.to);
        WriteState(0);
        return;
    }

    // Coming to rest takes two passes: one writes the end pose and sets settled_, the next scans
    // in vain and sets quiet_.
    if (settled_) {
        quiet_ = true;
        return;
    }
    if (loop) {
        WriteState(static_cast<float>(std::fmod(stateTime_, length)));
    } else {
        // At the end the exact length is sampled, even when the time is a hair short: 0.999995
        // already counts as ended for a length of 1.
        WriteState(ended ? length : static_cast<float>(stateTime_));
        // If the write switched this animator off, its reset state must not be marked as settled.
        if (ended && state_ >= 0) settled_ = true;
    }
}

}  // namespace engine
