#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/render/ColorTarget.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

// Stands in for a sprite or label: anything tinted.
class Tint : public Component, public ColorTarget {
  public:
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    Color color{1, 1, 1, 1};
};

// Records each frame's state after the animators ran, and how often a state was entered.
class StateLog : public Component {
  public:
    Animator* animator = nullptr;
    std::vector<std::string> frames;
};

class AnimatorTest : public EngineTest {
  protected:
    // Root "Entry" with child "Icon" (tinted) and grandchild "Icon/Glow".
    void SetUp() override {
        EngineTest::SetUp();
        root = GameObject::Create("Entry");
        icon = GameObject::Create("Icon", root);
        glow = GameObject::Create("Glow", icon);
        tint = icon->AddComponent<Tint>();
        animator = root->AddComponent<Animator>();
    }

    // The state after each frame, for `frames` frames.
    std::vector<std::string> Run(int frames) {
        std::vector<std::string> out;
        for (int i = 0; i < frames; ++i) {
            eng->RunFrame();
            out.push_back(animator->currentState());
        }
        return out;
    }

    static int Entries(const std::vector<std::string>& states, const std::string& name) {
        int n = 0;
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i] == name && (i == 0 || states[i - 1] != name)) ++n;
        return n;
    }

    GameObject* root = nullptr;
    GameObject* icon = nullptr;
    GameObject* glow = nullptr;
    Tint* tint = nullptr;
    Animator* animator = nullptr;
};

// The collection effect: a trigger plays a pop once, code waits the clip's length.
std::shared_ptr<AnimatorController> PopController(std::shared_ptr<AnimationClip>& pop) {
    pop = std::make_shared<AnimationClip>();
    pop->Add("Icon", AnimProperty::Scale, {{0, 1}, {0.25f, 1.5f, Ease::OutQuad}, {0.5f, 0.8f}});
    pop->Add("Icon", AnimProperty::Alpha, {{0, 1}, {0.5f, 0}});
    pop->Add("Icon/Glow", AnimProperty::Rotation, {{0, 0}, {0.5f, 90}});
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Collected");
    c->AddState("Idle", nullptr);
    c->AddState("Pop", pop);
    c->AddTransition("", "Pop", {{"Collected"}});
    c->AddTransition("Pop", "Idle", {}, true);
    return c;
}

class WaitsOnClip : public Component {
  public:
    Animator* animator = nullptr;
    std::shared_ptr<AnimationClip> clip;
    std::string stateWhenDone;
    double doneAt = -1;
    Routine Collect() {
        animator->SetTrigger("Collected");
        co_await Wait(clip->length);
        stateWhenDone = animator->currentState();
        doneAt = Time::time;
    }
};

TEST_F(AnimatorTest, TriggerPlaysItsClipOnceAndTheClipLengthIsWhatCodeWaitsOn) {
    std::shared_ptr<AnimationClip> pop;
    animator->SetController(PopController(pop));
    EXPECT_FLOAT_EQ(pop->length, 0.5f);  // extended by Add to the last key
    EXPECT_EQ(Run(1).back(), "Idle");

    auto* waiter = root->AddComponent<WaitsOnClip>();
    waiter->animator = animator;
    waiter->clip = pop;
    double started = Time::time;
    waiter->StartCoroutine(waiter->Collect());
    auto states = Run(1);
    EXPECT_EQ(states.back(), "Pop");
    EXPECT_FALSE(animator->IsTriggerSet("Collected"));  // consumed by the transition
    EXPECT_FLOAT_EQ(animator->currentClipLength(), 0.5f);

    // Halfway: the eased peak is near, colour follows the alpha curve.
    RunGameSeconds(0.25);
    EXPECT_NEAR(icon->transform().localScale().x, 1.5f, 1e-3f);
    EXPECT_NEAR(icon->transform().localScale().y, 1.5f, 1e-3f);
    EXPECT_NEAR(tint->color.a, 0.5f, 0.02f);
    EXPECT_NEAR(glow->transform().localRotation(), 45.0f, 2.0f);

    for (const auto& s : Run(60)) states.push_back(s);
    EXPECT_EQ(Entries(states, "Pop"), 1);
    // The routine woke exactly when the clip ran out; the animator left Pop that same frame,
    // after writing the clip's last keyframe.
    EXPECT_NEAR(waiter->doneAt - started, 0.5, 1.0 / 60 + 1e-6);
    EXPECT_EQ(waiter->stateWhenDone, "Pop");
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_FLOAT_EQ(icon->transform().localScale().x, 0.8f);
    EXPECT_FLOAT_EQ(tint->color.a, 0.0f);
    EXPECT_FLOAT_EQ(glow->transform().localRotation(), 90.0f);
}

TEST_F(AnimatorTest, TriggerIsConsumedOnceAndWaitsForATransitionThatUsesIt) {
    std::shared_ptr<AnimationClip> pop;
    animator->SetController(PopController(pop));
    Run(1);
    // Set twice in one frame: one restart.
    animator->SetTrigger("Collected");
    animator->SetTrigger("Collected");
    auto states = Run(40);
    EXPECT_EQ(Entries(states, "Pop"), 1);

    // A trigger only a state's own transition uses stays set until that state is reached.
    auto c = std::make_shared<AnimatorController>();
    auto shortClip = std::make_shared<AnimationClip>(0.1f);
    c->AddTrigger("Go");
    c->AddState("Busy", shortClip);
    c->AddState("Ready", nullptr);
    c->AddState("Going", shortClip);
    c->AddTransition("Busy", "Ready", {}, true);
    c->AddTransition("Ready", "Going", {{"Go"}});
    animator->SetController(c);
    Run(1);
    animator->SetTrigger("Go");
    states = Run(1);
    EXPECT_EQ(states.back(), "Busy");
    EXPECT_TRUE(animator->IsTriggerSet("Go"));
    for (const auto& s : Run(20)) states.push_back(s);
    EXPECT_EQ(Entries(states, "Going"), 1);
    EXPECT_FALSE(animator->IsTriggerSet("Go"));

    // ResetTrigger withdraws one not yet used.
    animator->Play("Busy");
    animator->SetTrigger("Go");
    animator->ResetTrigger("Go");
    EXPECT_EQ(Entries(Run(20), "Going"), 0);
}

struct ConditionCase {
    ConditionMode mode;
    float threshold;
    int value;  // the integer, or the boolean as 0/1
    bool isBool;
    bool moves;
};

TEST_F(AnimatorTest, ConditionsCompareParametersWithThresholds) {
    const ConditionCase cases[] = {
        {ConditionMode::Equals, 2, 2, false, true},
        {ConditionMode::Equals, 2, 1, false, false},
        {ConditionMode::NotEquals, 2, 1, false, true},
        {ConditionMode::NotEquals, 2, 2, false, false},
        {ConditionMode::Greater, 1, 2, false, true},
        {ConditionMode::Greater, 2, 2, false, false},
        {ConditionMode::Less, 1, 0, false, true},
        {ConditionMode::Less, 1, 1, false, false},
        {ConditionMode::Less, 0, -1, false, true},
        {ConditionMode::If, 0, 1, true, true},
        {ConditionMode::If, 0, 0, true, false},
        {ConditionMode::IfNot, 0, 0, true, true},
        {ConditionMode::IfNot, 0, 1, true, false},
    };
    for (const auto& k : cases) {
        auto c = std::make_shared<AnimatorController>();
        if (k.isBool)
            c->AddBool("P", true);
        else
            c->AddInt("P", 99);
        c->AddState("A", nullptr);
        c->AddState("B", nullptr);
        c->AddTransition("A", "B", {{"P", k.mode, k.threshold}});
        animator->SetController(c);
        Run(1);
        if (k.isBool)
            animator->SetBool("P", k.value != 0);
        else
            animator->SetInteger("P", k.value);
        EXPECT_EQ(Run(1).back(), k.moves ? "B" : "A")
            << "mode " << static_cast<int>(k.mode) << " threshold " << k.threshold << " value "
            << k.value;
    }
}

TEST_F(AnimatorTest, ScreenIndexDrivesStatesWithoutRestartingEveryFrame) {
    // Like a menu: an integer picks the screen; each screen's clip shows its panel.
    GameObject* a = GameObject::Create("ScreenA", root);
    GameObject* b = GameObject::Create("ScreenB", root);
    auto showA = std::make_shared<AnimationClip>();
    showA->Add("ScreenA", AnimProperty::Active, {{0, 1}})
        .Add("ScreenB", AnimProperty::Active, {{0, 0}});
    showA->Add("ScreenA", AnimProperty::PositionX, {{0, -100}, {0.3f, 0, Ease::OutCubic}});
    auto showB = std::make_shared<AnimationClip>();
    showB->Add("ScreenA", AnimProperty::Active, {{0, 0}})
        .Add("ScreenB", AnimProperty::Active, {{0, 1}});
    showB->Add("ScreenB", AnimProperty::PositionY, {{0, 50}, {0.3f, 10}});
    auto c = std::make_shared<AnimatorController>();
    c->AddInt("CurrentScreen");
    c->AddState("A", showA);
    c->AddState("B", showB);
    c->AddTransition("", "A", {{"CurrentScreen", ConditionMode::Equals, 0}});
    c->AddTransition("", "B", {{"CurrentScreen", ConditionMode::Equals, 1}});
    animator->SetController(c);

    Run(30);
    EXPECT_EQ(animator->currentState(), "A");
    EXPECT_GT(animator->currentStateTime(), 0.45f);  // not restarted by the any-state transition
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 0.0f);

    animator->SetInteger("CurrentScreen", 1);
    Run(30);
    EXPECT_EQ(animator->currentState(), "B");
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FLOAT_EQ(b->transform().localPosition().y, 10.0f);
    EXPECT_EQ(animator->GetInteger("CurrentScreen"), 1);
}

TEST_F(AnimatorTest, UnscaledAnimatorMovesWhileTheGameIsPaused) {
    auto slide = std::make_shared<AnimationClip>();
    slide->Add("", AnimProperty::PositionY, {{0, 0}, {1, 100}});
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Slide", slide);
    animator->SetController(c);
    GameObject* other = GameObject::Create("Other");
    auto* scaled = other->AddComponent<Animator>();
    scaled->SetController(c);

    Time::timeScale = 0;
    animator->unscaledTime = true;
    Run(31);  // the first frame enters the state
    EXPECT_NEAR(root->transform().localPosition().y, 50.0f, 0.1f);
    EXPECT_FLOAT_EQ(other->transform().localPosition().y, 0.0f);

    Time::timeScale = 2;
    Run(15);
    EXPECT_NEAR(other->transform().localPosition().y, 50.0f, 0.1f);
    EXPECT_NEAR(root->transform().localPosition().y, 75.0f, 0.1f);
}

TEST_F(AnimatorTest, FinishedClipStopsWritingAndLoopingClipWraps) {
    // A finished clip holds its pose without writing, so code may hide its children after.
    auto show = std::make_shared<AnimationClip>();
    show->Add("Icon", AnimProperty::Active, {{0, 0}, {0.1f, 1}});
    show->AddColor("Icon", {{0, {0, 0, 0, 0}}, {0.1f, {1, 0.5f, 0.25f, 1}}});
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Show", show);
    animator->SetController(c);
    Run(1 + 5);
    EXPECT_FALSE(icon->activeSelf());  // steps at its keys: still hidden just before 0.1 s
    EXPECT_NEAR(tint->color.g, 0.5f * 5 / 6, 1e-4f);
    Run(4);
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_EQ(tint->color, (Color{1, 0.5f, 0.25f, 1}));
    icon->SetActive(false);
    Run(5);
    EXPECT_FALSE(icon->activeSelf());

    // A loop wraps its time and ends a cycle for transitions waiting on the clip's end.
    auto spin = std::make_shared<AnimationClip>(0.5f, true);
    spin->Add("", AnimProperty::Rotation, {{0, 0}, {0.5f, 360}});
    auto l = std::make_shared<AnimatorController>();
    l->AddBool("Stop");
    l->AddState("Spin", spin);
    l->AddState("Still", nullptr);
    l->AddTransition("Spin", "Still", {{"Stop"}}, true);
    animator->SetController(l);
    Run(1 + 45);  // 0.75 s in
    EXPECT_NEAR(root->transform().localRotation(), 180.0f, 1.0f);
    animator->SetBool("Stop", true);
    auto states = Run(14);
    EXPECT_EQ(states.back(), "Spin");  // waits for the end of the cycle
    EXPECT_EQ(Run(2).back(), "Still");
}

// A settled state stops looking at its transitions until something changes: a transition
// added to its controller later, or a parameter set, is still taken at the next frame, and
// the state's time keeps counting meanwhile.
TEST_F(AnimatorTest, ASettledStateStillTakesWhatChangesAfterIt) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Lit");
    c->AddState("Rest", nullptr);
    c->AddState("Away", nullptr);
    c->AddState("Glow", nullptr);
    animator->SetController(c);
    Run(30);
    EXPECT_EQ(animator->currentState(), "Rest");
    EXPECT_NEAR(animator->currentStateTime(), 29.0f / 60.0f, 1e-3f);

    c->AddTransition("Rest", "Away", {});
    EXPECT_EQ(Run(1).back(), "Away");
    Run(10);
    c->AddTransition("Away", "Glow", {{"Lit"}});
    EXPECT_EQ(Run(5).back(), "Away");
    animator->SetBool("Lit", true);
    EXPECT_EQ(Run(1).back(), "Glow");
}

TEST_F(AnimatorTest, SwitchingOffReturnsToTheDefaultStateWithDefaults) {
    std::shared_ptr<AnimationClip> pop;
    auto c = PopController(pop);
    c->AddInt("Level", 3);
    animator->SetController(c);
    Run(1);
    animator->SetInteger("Level", 7);
    animator->SetTrigger("Collected");
    Run(5);
    EXPECT_EQ(animator->currentState(), "Pop");

    root->SetActive(false);
    Run(60);  // an animator that is off does not move
    EXPECT_EQ(animator->GetInteger("Level"), 3);
    EXPECT_FALSE(animator->IsTriggerSet("Collected"));
    animator->SetTrigger("Collected");  // set while off: kept for when it is shown again
    root->SetActive(true);
    auto states = Run(2);
    EXPECT_EQ(states[0], "Idle");
    EXPECT_EQ(states[1], "Pop");
}

TEST_F(AnimatorTest, BadNamesAreReportedOnceAndIgnored) {
    LogCapture log;
    animator->SetTrigger("Collected");  // no controller yet
    EXPECT_TRUE(log.Contains("has no controller", LogLevel::Error));

    std::shared_ptr<AnimationClip> pop;
    auto c = PopController(pop);
    c->AddState("Broken", nullptr);
    c->AddTransition("Broken", "Nowhere", {});
    c->AddTransition("Idle", "Broken", {{"Missing"}});
    auto ghost = std::make_shared<AnimationClip>();
    ghost->Add("Icon/Missing", AnimProperty::Alpha, {{0, 0}});
    c->AddState("Ghost", ghost);
    animator->SetController(c);
    log.Clear();
    for (int i = 0; i < 3; ++i) {
        animator->SetTrigger("Colected");
        animator->SetBool("Collected", true);  // a trigger, not a boolean
        animator->Play("Nope");
    }
    Run(3);
    animator->Play("Ghost");
    animator->Play("Ghost");
    auto count = [&](const std::string& text) {
        int n = 0;
        for (const auto& e : log.entries()) n += e.message.find(text) != std::string::npos;
        return n;
    };
    EXPECT_EQ(count("no trigger parameter \"Colected\""), 1);
    EXPECT_EQ(count("no boolean parameter \"Collected\""), 1);
    EXPECT_EQ(count("no state \"Nope\""), 1);
    EXPECT_EQ(count("\"Nowhere\""), 1);
    EXPECT_EQ(count("unknown parameter \"Missing\""), 1);
    EXPECT_EQ(count("\"Icon/Missing\" names no object"), 1);
    EXPECT_EQ(animator->currentState(), "Ghost");
    EXPECT_FALSE(animator->IsTriggerSet("Collected"));

    // Curves without keys or with non-finite keys are refused.
    AnimationClip clip;
    clip.Add("A", AnimProperty::Alpha, {});
    clip.Add("A", AnimProperty::Alpha, {{0, NAN}});
    clip.Add("A", AnimProperty::Alpha, {{INFINITY, 1}});
    EXPECT_TRUE(clip.curves.empty());
    EXPECT_EQ(clip.length, 0.0f);
}

TEST(AnimationCurveTest, EvaluatesEasedSegmentsAndHoldsOutside) {
    AnimationClip clip;
    clip.Add("", AnimProperty::PositionX,
             {{1, 10, Ease::Constant}, {0, 0}, {2, 30, Ease::OutBack}, {3, 0}});
    const AnimationCurve& c = clip.curves[0];
    EXPECT_FLOAT_EQ(clip.length, 3.0f);
    EXPECT_FLOAT_EQ(c.keys[0].time, 0.0f);  // sorted
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 5.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 10.0f);  // constant holds
    EXPECT_FLOAT_EQ(c.Evaluate(2), 30.0f);
    EXPECT_GT(c.Evaluate(2.2f), 0.0f);
    EXPECT_LT(c.Evaluate(2.8f), 0.0f);  // back overshoots past the end value
    EXPECT_FLOAT_EQ(c.Evaluate(5), 0.0f);
    for (Ease e :
         {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
          Ease::InOutCubic, Ease::InBack, Ease::OutBack, Ease::InOutSine}) {
        EXPECT_FLOAT_EQ(ApplyEase(e, 0), 0.0f);
        EXPECT_FLOAT_EQ(ApplyEase(e, 1), 1.0f);
        EXPECT_NEAR(ApplyEase(e, 0.999f), 1.0f, 0.02f);  // continuous at the end
    }
}

}  // namespace

// An animator switched on by another's clip is stepped in the same pass when it woke after
// that one, and from the next frame when it woke before: the order of waking holds.
TEST_F(EngineTest, AnimatorsSwitchedOnByAClipRunInWakingOrder) {
    auto mover = std::make_shared<AnimatorController>();
    auto move = std::make_shared<AnimationClip>();
    move->Add("Dot", AnimProperty::PositionX, {{0, 0}, {1, 1}});
    mover->AddState("Move", move);
    auto make = [&](const char* name) {
        auto* o = GameObject::Create(name);
        GameObject::Create("Dot", o)->transform().SetLocalPosition({-5, 0, 0});
        o->AddComponent<Animator>()->SetController(mover);
        return o;
    };
    GameObject* early = make("Early");
    GameObject* sw = GameObject::Create("Switch");
    GameObject::Create("Dot", sw);
    auto* switcher = sw->AddComponent<Animator>();
    GameObject* late = make("Late");
    early->transform().SetParent(&sw->transform());
    late->transform().SetParent(&sw->transform());
    early->SetActive(false);
    late->SetActive(false);

    auto show = std::make_shared<AnimationClip>();
    show->Add("Early", AnimProperty::Active, {{0, 1}});
    show->Add("Late", AnimProperty::Active, {{0, 1}});
    show->Add("Dot", AnimProperty::PositionX, {{0, 0}, {1, 1}});
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Show");
    c->AddState("Idle", nullptr);
    c->AddState("Shown", show);
    c->AddTransition("", "Shown", {{"Show"}});
    switcher->SetController(c);
    eng->RunFrames(2);

    auto x = [](GameObject* o) { return o->transform().Find("Dot")->localPosition().x; };
    switcher->SetTrigger("Show");
    eng->RunFrame();
    ASSERT_TRUE(early->activeSelf());
    ASSERT_TRUE(late->activeSelf());
    EXPECT_EQ(x(early), -5);  // passed before the switch: waits for the next frame
    EXPECT_EQ(x(late), 0);    // stepped in this pass, at its clip's start
    EXPECT_EQ(x(sw), 0);      // and the switch once, entering its state
    eng->RunFrame();
    EXPECT_EQ(x(early), 0);
    EXPECT_GT(x(late), 0);
}
