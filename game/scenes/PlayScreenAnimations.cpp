// The play screen's state machines and their clips.
//
// The play screen's machine shows one screen at a time ("CurrentScreen": 10 playing, 1 won,
// 2 lost, 0 kept playing), each entered through a clip that brings its panel or bars in.
// The four triggers are short overlays played on top of whichever screen is showing: each
// screen has its own copy of them, so when an overlay ends the machine returns to the same
// screen without replaying its entrance. A screen change always wins over an overlay.
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/play/PlaySceneManager.h"
#include "game/scenes/PlayScreenParts.h"
#include "game/scenes/PlayScreenTheme.h"

namespace game::playscreen {

using engine::AnimationClip;
using engine::AnimationClipRef;
using engine::AnimatorCondition;
using engine::AnimatorController;
using engine::AnimProperty;
using engine::ConditionMode;
using engine::Ease;
using engine::GameObject;

namespace {

AnimationClipRef NewClip(float length, bool loop = false) {
    return std::make_shared<AnimationClip>(length, loop);
}

AnimatorCondition When(const std::string& param, ConditionMode mode, float threshold = 0) {
    return {param, mode, threshold};
}

constexpr float kDimAlpha = kDim.a;

// Bars: the top one drops in from above, the bottom one rises from below.
AnimationClipRef PlayingIn() {
    auto clip = NewClip(0.55f);
    clip->Add("TopBar", AnimProperty::PositionY,
              {{0, kTopBarHeight + 30, Ease::OutCubic}, {0.45f, 0}});
    clip->Add("BottomBar", AnimProperty::PositionY,
              {{0, -kBottomBarHeight - 30, Ease::OutCubic},
               {0.08f, -kBottomBarHeight - 30, Ease::OutCubic},
               {0.55f, 0}});
    return clip;
}

// After keep playing the controls come back up with a bounce.
AnimationClipRef ContinuedIn() {
    auto clip = NewClip(0.5f);
    clip->Add("TopBar", AnimProperty::PositionY, {{0, 0}});
    clip->Add("BottomBar", AnimProperty::PositionY,
              {{0, -kBottomBarHeight, Ease::OutBack}, {0.45f, 0}});
    return clip;
}

// A level-end card: the dim fades in while the card flies in from `fromY` and settles.
void CardIn(AnimationClip& clip, const std::string& panel, float fromY) {
    clip.Add(panel + "/Dim", AnimProperty::Alpha, {{0, 0, Ease::OutQuad}, {0.3f, kDimAlpha}});
    clip.Add(panel + "/Card", AnimProperty::PositionY, {{0, fromY, Ease::OutBack}, {0.55f, 0}});
    clip.Add(panel + "/Card", AnimProperty::Scale, {{0, 0.8f, Ease::OutCubic}, {0.55f, 1}});
}

AnimationClipRef WonIn() {
    auto clip = NewClip(0.9f);
    CardIn(*clip, "SuccessContainer", -1500);
    const char* stars[3] = {"Star1", "Star2", "Star3"};
    for (int i = 0; i < 3; ++i) {
        const float t = 0.45f + 0.1f * i;
        const std::string path = std::string("SuccessContainer/Card/Stars/") + stars[i];
        clip->Add(path, AnimProperty::Scale,
                  {{0, 0, Ease::Constant}, {t, 0, Ease::OutBack}, {t + 0.18f, 1}});
        clip->Add(path, AnimProperty::Rotation,
                  {{0, -40, Ease::Constant}, {t, -40, Ease::OutCubic}, {t + 0.2f, 0}});
    }
    clip->Add("SuccessContainer/Card/NextGlow", AnimProperty::Alpha, {{0, 0}, {0.9f, 0.2f}});
    return clip;
}

// While the success panel shows, the middle star breathes and the way on glows.
AnimationClipRef WonShown() {
    auto clip = NewClip(2.0f, true);
    clip->Add("SuccessContainer/Card/Stars/Star2", AnimProperty::Scale,
              {{0, 1, Ease::InOutSine}, {1, 1.1f, Ease::InOutSine}, {2, 1}});
    clip->Add("SuccessContainer/Card/NextGlow", AnimProperty::Alpha,
              {{0, 0.2f, Ease::InOutSine}, {1, 0.95f, Ease::InOutSine}, {2, 0.2f}});
    return clip;
}

AnimationClipRef LostIn() {
    auto clip = NewClip(0.8f);
    CardIn(*clip, "FailContainer", 1500);
    clip->Add(
        "FailContainer/Card/Title", AnimProperty::Rotation,
        {{0, 0, Ease::Constant}, {0.55f, 0}, {0.61f, -5}, {0.67f, 5}, {0.73f, -3}, {0.8f, 0}});
    clip->Add("FailContainer/Card/KeepPlayingGlow", AnimProperty::Alpha, {{0, 0}, {0.8f, 0.2f}});
    return clip;
}

// While the fail panel shows, the offer to keep playing glows.
AnimationClipRef LostShown() {
    auto clip = NewClip(1.6f, true);
    clip->Add("FailContainer/Card/KeepPlayingGlow", AnimProperty::Alpha,
              {{0, 0.2f, Ease::InOutSine}, {0.8f, 1, Ease::InOutSine}, {1.6f, 0.2f}});
    return clip;
}

// The speed badge pops up with a ring that spreads from it.
AnimationClipRef FastForward() {
    auto clip = NewClip(0.8f);
    clip->Add("BottomBar/SpeedBadge", AnimProperty::Scale,
              {{0, 0.4f, Ease::OutBack}, {0.3f, 1.25f, Ease::InOutQuad}, {0.5f, 1}});
    clip->Add("BottomBar/SpeedBadge/Rim", AnimProperty::Scale,
              {{0, 1, Ease::OutCubic}, {0.6f, 1.5f, Ease::Constant}, {0.62f, 1}});
    clip->Add("BottomBar/SpeedBadge/Rim", AnimProperty::Alpha,
              {{0, 1, Ease::InQuad}, {0.6f, 0, Ease::Constant}, {0.62f, 0.6f}});
    return clip;
}

// The board's extra advances: a banner sweeps across the playfield.
AnimationClipRef BlocksMoving() {
    auto clip = NewClip(1.6f);
    clip->Add("Banner", AnimProperty::Active, {{0, 1, Ease::Constant}, {1.6f, 0}});
    clip->Add("Banner", AnimProperty::PositionX,
              {{0, -1200, Ease::OutCubic}, {0.3f, 0}, {1.25f, 0, Ease::InCubic}, {1.6f, 1200}});
    for (const char* icon : {"Banner/IconLeft", "Banner/IconRight"})
        clip->Add(icon, AnimProperty::Scale,
                  {{0, 1},
                   {0.3f, 1, Ease::OutQuad},
                   {0.5f, 1.3f, Ease::InQuad},
                   {0.7f, 1},
                   {0.85f, 1, Ease::OutQuad},
                   {1.0f, 1.2f, Ease::InQuad},
                   {1.15f, 1}});
    return clip;
}

struct Screen {
    int value;
    std::string name;
    AnimationClipRef entrance;
    AnimationClipRef shown;  // null: the entrance's last pose simply stays
};

struct Overlay {
    std::string trigger;
    AnimationClipRef clip;
};

std::shared_ptr<AnimatorController> PlaySceneController() {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddInt("CurrentScreen", -1);
    const std::vector<Overlay> overlays = {
        {"FastForward", FastForward()},
        {"BlocksMoving", BlocksMoving()},
        {"GetGoldPlus", GiftPlusClip()},
        {"VideoAdPlus", VideoPlusClip()},
    };
    for (const Overlay& o : overlays) ctrl->AddTrigger(o.trigger);
    const std::vector<Screen> screens = {
        {10, "Playing", PlayingIn(), nullptr},
        {1, "Won", WonIn(), WonShown()},
        {2, "Lost", LostIn(), LostShown()},
        {0, "Continued", ContinuedIn(), nullptr},
    };

    ctrl->AddState("Idle", nullptr);  // until the controller names the first screen
    for (const Screen& s : screens) {
        ctrl->AddState(s.name + "_In", s.entrance);
        ctrl->AddState(s.name, s.shown);
        for (const Overlay& o : overlays) ctrl->AddState(s.name + "." + o.trigger, o.clip);
    }

    // A state of screen `own` (or of none) moves to any other screen that is named.
    auto toOtherScreens = [&](const std::string& state, int own) {
        for (const Screen& s : screens)
            if (s.value != own)
                ctrl->AddTransition(state, s.name + "_In",
                                    {When("CurrentScreen", ConditionMode::Equals, s.value)});
    };
    // Overlays start only once the screen's entrance is over; a trigger set meanwhile waits.
    auto toOverlays = [&](const std::string& state, const Screen& s) {
        for (const Overlay& o : overlays)
            ctrl->AddTransition(state, s.name + "." + o.trigger,
                                {When(o.trigger, ConditionMode::If)});
    };

    toOtherScreens("Idle", -1);
    for (const Screen& s : screens) {
        const std::string in = s.name + "_In";
        toOtherScreens(in, s.value);
        ctrl->AddTransition(in, s.name, {}, true);
        toOtherScreens(s.name, s.value);
        toOverlays(s.name, s);
        for (const Overlay& o : overlays) {
            const std::string state = s.name + "." + o.trigger;
            toOtherScreens(state, s.value);
            toOverlays(state, s);
            ctrl->AddTransition(state, s.name, {}, true);
        }
    }
    return ctrl;
}

// The border appears each time it is switched on (each level start) and pulses red while a
// block stands one row from the bottom.
std::shared_ptr<AnimatorController> BorderController() {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddBool("OneRowToDie", false);

    // It fades in at its size at rest: a frame this large drawn at passing sizes would be
    // rasterised at the first of them and again, a second into the level, at rest.
    auto appear = NewClip(0.7f);
    appear->Add("", AnimProperty::Alpha, {{0, 0, Ease::OutQuad}, {0.7f, 1}});
    appear->Add("", AnimProperty::Scale, {{0, 1}});
    appear->Add("Warning", AnimProperty::Alpha, {{0, 0}});
    auto danger = NewClip(1.0f, true);
    danger->Add("Warning", AnimProperty::Alpha,
                {{0, 0.1f, Ease::InOutSine}, {0.5f, 1, Ease::InOutSine}, {1.0f, 0.1f}});
    danger->Add("", AnimProperty::Scale,
                {{0, 1, Ease::InOutSine}, {0.5f, 1.006f, Ease::InOutSine}, {1.0f, 1}});
    // The warning may stop at any point of its pulse (a volley is launched): the border goes
    // back to its size at rest, not held a little larger through the volley.
    auto calming = NewClip(0.3f);
    calming->Add("Warning", AnimProperty::Alpha, {{0, 0.1f}, {0.3f, 0}});
    calming->Add("", AnimProperty::Scale, {{0, 1}});

    ctrl->AddState("Appear", appear);
    ctrl->AddState("Calm", nullptr);
    ctrl->AddState("Danger", danger);
    ctrl->AddState("Calming", calming);
    const AnimatorCondition warn = When("OneRowToDie", ConditionMode::If);
    const AnimatorCondition calm = When("OneRowToDie", ConditionMode::IfNot);
    ctrl->AddTransition("Appear", "Danger", {warn}, true);
    ctrl->AddTransition("Appear", "Calm", {}, true);
    ctrl->AddTransition("Calm", "Danger", {warn});
    ctrl->AddTransition("Danger", "Calming", {calm});
    ctrl->AddTransition("Calming", "Danger", {warn});
    ctrl->AddTransition("Calming", "Calm", {}, true);
    return ctrl;
}

// The centre of a rectangle anchored at a single point, in its parent's anchored space.
engine::Vec2 Centre(const engine::RectTransform& rt) {
    const engine::Vec2 p = rt.anchoredPosition();
    return {p.x + (0.5f - rt.pivot.x) * rt.sizeDelta.x, p.y + (0.5f - rt.pivot.y) * rt.sizeDelta.y};
}

// Taking the gift: a ring bursts where it stood and a coin flies into the gold display.
std::shared_ptr<AnimatorController> GiftController(engine::Vec2 flight) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddTrigger("GetGold");
    auto collect = NewClip(0.8f);
    collect->Add("Ring", AnimProperty::Alpha, {{0, 1, Ease::InQuad}, {0.55f, 0}});
    collect->Add("Ring", AnimProperty::Scale, {{0, 0.5f, Ease::OutCubic}, {0.55f, 2.2f}});
    collect->Add("Coin", AnimProperty::Active, {{0, 1, Ease::Constant}, {0.72f, 0}});
    collect->Add("Coin", AnimProperty::PositionX, {{0, 0, Ease::InOutQuad}, {0.7f, flight.x}});
    collect->Add("Coin", AnimProperty::PositionY,
                 {{0, 0, Ease::OutQuad}, {0.35f, flight.y - 70, Ease::InQuad}, {0.7f, flight.y}});
    collect->Add("Coin", AnimProperty::Scale, {{0, 1.2f}, {0.7f, 0.6f}});
    ctrl->AddState("Idle", nullptr);
    ctrl->AddState("Collect", collect);
    ctrl->AddTransition("", "Collect", {When("GetGold", ConditionMode::If)});
    ctrl->AddTransition("Collect", "Idle", {}, true);
    return ctrl;
}

// The gift wobbles now and then so that a player notices it.
std::shared_ptr<AnimatorController> GiftWobbleController() {
    auto ctrl = std::make_shared<AnimatorController>();
    auto wobble = NewClip(2.6f, true);
    wobble->Add("", AnimProperty::Rotation,
                {{0, 0},
                 {1.7f, 0, Ease::InOutSine},
                 {1.85f, -14, Ease::InOutSine},
                 {2.0f, 12, Ease::InOutSine},
                 {2.15f, -8, Ease::InOutSine},
                 {2.3f, 0}});
    wobble->Add("", AnimProperty::Scale,
                {{0, 1}, {1.7f, 1, Ease::OutQuad}, {1.85f, 1.12f, Ease::InOutQuad}, {2.3f, 1}});
    ctrl->AddState("Wobble", wobble);
    return ctrl;
}

std::shared_ptr<AnimatorController> PanelIntroController() {
    auto ctrl = std::make_shared<AnimatorController>();
    auto in = NewClip(0.35f);
    in->Add("Dim", AnimProperty::Alpha, {{0, 0, Ease::OutQuad}, {0.2f, kDimAlpha}});
    in->Add("Card", AnimProperty::PositionY, {{0, -280, Ease::OutBack}, {0.35f, 0}});
    in->Add("Card", AnimProperty::Scale, {{0, 0.9f, Ease::OutBack}, {0.35f, 1}});
    ctrl->AddState("In", in);
    ctrl->AddState("Shown", nullptr);
    ctrl->AddTransition("In", "Shown", {}, true);
    return ctrl;
}

// A gold reward: the "+N" line rises under the gold display and fades, the display pops.
AnimationClipRef GoldPlus(const std::string& line, float length, float pop) {
    auto clip = NewClip(length);
    const std::string path = "TopBar/" + line;
    clip->Add(path, AnimProperty::Active, {{0, 1, Ease::Constant}, {length, 0}});
    clip->Add(path, AnimProperty::PositionY, {{0, -160, Ease::OutCubic}, {length, -95}});
    clip->Add(path, AnimProperty::Alpha,
              {{0, 0, Ease::OutQuad}, {0.12f, 1}, {length * 0.65f, 1, Ease::InQuad}, {length, 0}});
    clip->Add(path, AnimProperty::Scale, {{0, 0.6f, Ease::OutBack}, {0.25f, 1}});
    clip->Add("TopBar/GoldDisplay", AnimProperty::Scale,
              {{0, 1, Ease::OutQuad}, {0.12f, pop, Ease::InOutQuad}, {0.35f, 1}});
    return clip;
}

}  // namespace

AnimationClipRef GiftPlusClip() {
    return GoldPlus("GoldPlus50", 1.2f, 1.15f);
}
AnimationClipRef VideoPlusClip() {
    return GoldPlus("GoldPlus150", 1.5f, 1.25f);
}

engine::Animator* AddAnimator(GameObject* object, std::shared_ptr<AnimatorController> ctrl) {
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(std::move(ctrl));
    // Interface motion goes on while the game is paused or sped up.
    animator->unscaledTime = true;
    return animator;
}

GameObject* Child(GameObject* root, const char* path) {
    GameObject* o = root;
    std::string rest = path;
    while (o && !rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string name = rest.substr(0, slash);
        engine::Transform* t = o->transform().Find(name.c_str());
        o = t ? &t->gameObject() : nullptr;
        rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    }
    return o;
}

void AddPanelIntro(GameObject* container) {
    AddAnimator(container, PanelIntroController());
}

engine::Animator* AddGoldClusterAnimators(GameObject* canvas) {
    engine::Animator* collect = nullptr;
    GameObject* effect = Child(canvas, "TopBar/GetGoldEffect");
    GameObject* gold = Child(canvas, "TopBar/GoldDisplay");
    if (effect && gold) {
        const engine::Vec2 flight = Centre(*gold->GetComponent<engine::RectTransform>()) -
                                    Centre(*effect->GetComponent<engine::RectTransform>());
        collect = AddAnimator(effect, GiftController(flight));
    }
    if (GameObject* icon = Child(canvas, "TopBar/GetGoldContainer/Icon"))
        AddAnimator(icon, GiftWobbleController());
    return collect;
}

void BuildPlayScreenAnimator(ScreenBuild& build) {
    PlaySceneManager& c = build.controller;
    c.PlayScene_Animator = AddAnimator(build.canvas, PlaySceneController());

    if (c.NeonBorder)
        c.Border_Animator = AddAnimator(&c.NeonBorder->gameObject(), BorderController());

    c.GetGoldAnimator = AddGoldClusterAnimators(build.canvas);
}

}  // namespace game::playscreen
