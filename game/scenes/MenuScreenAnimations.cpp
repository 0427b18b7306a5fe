// The menu's state machine ("Menu_Animator", on the canvas) and the gift's animators.
//
// Each screen (int "CurrentMenu": 0 levels, 1 shop, 2 rewards) has a resting state that holds
// it in place, and three more that rest there while the bools "NotifyDaily" and
// "NotifyQuests" draw the eye: the markers pulse, the shortcut's icon wiggles and the rewards
// switch button bounces (except on the rewards screen itself). A screen change slides the
// old screen out and the new one in from the side it lies on; a slide plays to its end, and a
// change asked for meanwhile follows it. The triggers "GetGoldPlus" and "VideoAdPlus" are
// overlays with a copy on each screen, so each returns to the screen it started on; a screen
// change wins over an overlay. States: "Levels", "Levels.NotifyDaily", "Levels.NotifyQuests",
// "Levels.NotifyBoth", "Levels.GetGoldPlus", "Levels.VideoAdPlus", "Levels>Shop", and so on.
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "game/menu/MenuSceneManager.h"
#include "game/scenes/MenuScreenParts.h"
#include "game/scenes/PlayScreenParts.h"

namespace game::menuscreen {

using engine::AnimationClip;
using engine::AnimationClipRef;
using engine::AnimatorCondition;
using engine::AnimatorController;
using engine::AnimProperty;
using engine::ConditionMode;
using engine::Ease;

namespace {

constexpr int kScreens = 3;
constexpr float kSlideLength = 0.32f;
constexpr float kPulseLength = 1.6f;

std::string ScreenPath(int screen) {
    return std::string("Screens/") + kScreenNames[screen];
}

// Holds `screen` in place and the others hidden.
void AddPose(AnimationClip& clip, int screen) {
    for (int i = 0; i < kScreens; ++i) {
        clip.Add(ScreenPath(i), AnimProperty::PositionX, {{0, (i - screen) * kScreenWidth}});
        clip.Add(ScreenPath(i), AnimProperty::Active, {{0, i == screen ? 1.0f : 0.0f}});
    }
}

AnimationClipRef Slide(int from, int to) {
    auto clip = std::make_shared<AnimationClip>(kSlideLength);
    const float side = to > from ? 1.0f : -1.0f;  // the new screen comes in from its side
    for (int i = 0; i < kScreens; ++i)
        if (i != from && i != to) clip->Add(ScreenPath(i), AnimProperty::Active, {{0, 0}});
    clip->Add(ScreenPath(from), AnimProperty::PositionX,
              {{0, 0, Ease::OutCubic}, {kSlideLength, -side * kScreenWidth}});
    clip->Add(ScreenPath(from), AnimProperty::Active, {{0, 1, Ease::Constant}, {kSlideLength, 0}});
    clip->Add(ScreenPath(to), AnimProperty::PositionX,
              {{0, side * kScreenWidth, Ease::OutCubic}, {kSlideLength, 0}});
    clip->Add(ScreenPath(to), AnimProperty::Active, {{0, 1}});
    return clip;
}

// A marker's double beat, then a rest.
void AddBeat(AnimationClip& clip, const char* marker) {
    clip.Add(marker, AnimProperty::Scale,
             {{0, 1, Ease::OutQuad},
              {0.18f, 1.4f, Ease::InOutQuad},
              {0.36f, 1, Ease::OutQuad},
              {0.52f, 1.22f, Ease::InOutQuad},
              {0.7f, 1},
              {kPulseLength, 1}});
}

// A shortcut's icon wiggles once the beat is over.
void AddWiggle(AnimationClip& clip, const char* icon) {
    clip.Add(icon, AnimProperty::Rotation,
             {{0, 0},
              {0.8f, 0, Ease::InOutSine},
              {0.92f, -12, Ease::InOutSine},
              {1.04f, 10, Ease::InOutSine},
              {1.16f, -6, Ease::InOutSine},
              {1.28f, 0},
              {kPulseLength, 0}});
}

void AddBounce(AnimationClip& clip) {
    const float y = kSwitchIconY;
    clip.Add(path::kRewardsSwitchIcon, AnimProperty::PositionY,
             {{0, y, Ease::OutQuad},
              {0.22f, y + 26, Ease::InQuad},
              {0.44f, y, Ease::OutQuad},
              {0.58f, y + 10, Ease::InQuad},
              {0.72f, y},
              {kPulseLength, y}});
}

struct Variant {
    std::string suffix;  // "" for the calm resting state
    bool daily, quests;
};
const std::vector<Variant>& Variants() {
    static const std::vector<Variant> variants = {
        {"", false, false},
        {".NotifyDaily", true, false},
        {".NotifyQuests", false, true},
        {".NotifyBoth", true, true},
    };
    return variants;
}

AnimationClipRef Resting(int screen, const Variant& v) {
    // The calm state holds its pose once; the others loop their beat.
    const bool calling = v.daily || v.quests;
    auto clip = std::make_shared<AnimationClip>(calling ? kPulseLength : 0, calling);
    AddPose(*clip, screen);
    if (v.daily) {
        AddBeat(*clip, path::kDailyMarker);
        AddBeat(*clip, path::kDailyCardMarker);
        AddWiggle(*clip, path::kDailyIcon);
    }
    if (v.quests) {
        AddBeat(*clip, path::kQuestMarker);
        AddBeat(*clip, path::kQuestCardMarker);
        AddWiggle(*clip, path::kQuestIcon);
    }
    if (calling && screen != 2) AddBounce(*clip);
    return clip;
}

struct Overlay {
    const char* trigger;
    AnimationClipRef (*clip)();
};
constexpr Overlay kOverlays[] = {
    {"GetGoldPlus", playscreen::GiftPlusClip},
    {"VideoAdPlus", playscreen::VideoPlusClip},
};

AnimatorCondition When(const std::string& param, ConditionMode mode, float threshold = 0) {
    return {param, mode, threshold};
}

std::shared_ptr<AnimatorController> MenuController() {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddInt("CurrentMenu", 0);
    ctrl->AddBool("NotifyDaily", false);
    ctrl->AddBool("NotifyQuests", false);
    for (const Overlay& o : kOverlays) ctrl->AddTrigger(o.trigger);

    // The first state added is where the machine starts: the level list, calm.
    for (int s = 0; s < kScreens; ++s) {
        const std::string name = kScreenNames[s];
        for (const Variant& v : Variants()) ctrl->AddState(name + v.suffix, Resting(s, v));
        for (const Overlay& o : kOverlays) {
            AnimationClipRef clip = o.clip();
            AddPose(*clip, s);
            ctrl->AddState(name + "." + o.trigger, clip);
        }
        for (int t = 0; t < kScreens; ++t)
            if (t != s) ctrl->AddState(name + ">" + kScreenNames[t], Slide(s, t));
    }

    for (int s = 0; s < kScreens; ++s) {
        const std::string name = kScreenNames[s];
        // Leaving for another screen comes first, then an overlay, then the markers' beat.
        auto toOtherScreens = [&](const std::string& state) {
            for (int t = 0; t < kScreens; ++t)
                if (t != s)
                    ctrl->AddTransition(state, name + ">" + kScreenNames[t],
                                        {When("CurrentMenu", ConditionMode::Equals, t)});
        };
        auto toOverlays = [&](const std::string& state) {
            for (const Overlay& o : kOverlays)
                ctrl->AddTransition(state, name + "." + o.trigger,
                                    {When(o.trigger, ConditionMode::If)});
        };
        for (const Variant& v : Variants()) {
            const std::string state = name + v.suffix;
            toOtherScreens(state);
            toOverlays(state);
            for (const Variant& w : Variants())
                if (w.suffix != v.suffix)
                    ctrl->AddTransition(
                        state, name + w.suffix,
                        {When("NotifyDaily", w.daily ? ConditionMode::If : ConditionMode::IfNot),
                         When("NotifyQuests",
                              w.quests ? ConditionMode::If : ConditionMode::IfNot)});
        }
        for (const Overlay& o : kOverlays) {
            const std::string state = name + "." + o.trigger;
            toOtherScreens(state);
            toOverlays(state);
            ctrl->AddTransition(state, name, {}, true);
        }
        for (int t = 0; t < kScreens; ++t)
            if (t != s)
                ctrl->AddTransition(name + ">" + kScreenNames[t], kScreenNames[t], {}, true);
    }
    return ctrl;
}

}  // namespace

void BuildMenuAnimator(MenuBuild& build) {
    MenuSceneManager& c = build.controller;
    c.Menu_Animator = playscreen::AddAnimator(build.canvas, MenuController());
    c.GetGoldAnimator = playscreen::AddGoldClusterAnimators(build.canvas);
}

}  // namespace game::menuscreen
