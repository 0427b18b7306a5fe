// The play screen in the real play scene: its links, its controls under a finger, and the
// screens and overlays of its state machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/state/Informations.h"
#include "tests/game/play/PlaySceneFixture.h"
#include "tests/game/playui/PlayScreenProbe.h"

namespace {

using engine::GameObject;
using playui::Ui;

// The helpers work on the scene that OpenLevel leaves behind, so it has to run before them.
// Controls are driven by pointer input at the pixel where they are drawn, not by calling their
// handlers, so a control that is covered, misplaced or unlinked fails its test.
class PlayScreenTest : public PlaySceneTest {
  protected:
    // The gold is set before Open because the start sequence copies the total into the texts. The
    // closing Settle lets the entrance finish, so a test that measures positions starts from
    // objects at rest.
    void OpenLevel(int gold = 0) {
        Informations::TotalGold = gold;
        Open({Row({{1, 40}, {1, 40}, {1, 40}}), Row({{1, 40}})}, 10);
        Settle();
    }
    // Long enough for any entrance or overlay to end (they run on real time).
    void Settle() { eng->RunFrames(120); }

    // Press and release share one point, measured before the press, so the control should be
    // standing still. The ASSERT leaves only this helper: after a missing control the calling test
    // runs on and reports its own failures too.
    void Tap(GameObject* control) {
        ASSERT_NE(control, nullptr);
        const engine::Vec2 at = playui::ScreenCentre(*control);
        Press(at);
        Release(at);
    }
    bool PauseShown() const { return manager->PauseMenuContainer->activeSelf(); }
    std::string State() const { return manager->PlayScene_Animator->currentState(); }
    // The position is local to the parent, and 0 is the place at rest of the bars and cards
    // measured here. The path must exist, since the result of Ui is used unchecked.
    float Y(const std::string& path) const { return Ui(path)->transform().localPosition().y; }
};

TEST_F(PlayScreenTest, BuilderSetsEveryInterfaceLink) {
    OpenLevel(120);
    game::PlaySceneManager& c = *manager;
    // Links of different types share one table as plain addresses. The name beside each address is
    // what a failure prints.
    const std::vector<std::pair<const char*, const void*>> links = {
        {"PlayScene_Animator", c.PlayScene_Animator},
        {"Border_Animator", c.Border_Animator},
        {"PauseMenuContainer", c.PauseMenuContainer},
        {"MenuQuestionContainer", c.MenuQuestionContainer},
        {"RestartQuestionContainer", c.RestartQuestionContainer},
        {"SuccessContainer", c.SuccessContainer},
        {"FailContainer", c.FailContainer},
        {"AdPopUpContainer", c.AdPopUpContainer},
        {"particleSystem_LaunchPoint", c.particleSystem_LaunchPoint},
        {"particleSystem_PowerUpButton", c.particleSystem_PowerUpButton},
        {"SliderForLaunch", c.SliderForLaunch},
        {"GoldText", c.GoldText},
        {"GetGoldContainer", c.GetGoldContainer},
        {"GetGoldAnimator", c.GetGoldAnimator},
        {"RewardedAdButton", c.RewardedAdButton},
        {"NeonBorder", c.NeonBorder},
        {"LevelText_Pause", c.LevelText_Pause},
        {"LevelText_Success", c.LevelText_Success},
        {"LevelText_Fail", c.LevelText_Fail},
        {"SoundIcon_On", c.SoundIcon_On},
        {"SoundIcon_Off", c.SoundIcon_Off},
        {"CallBackButton", c.CallBackButton},
        {"PowerUpButton", c.PowerUpButton},
    };
    for (const auto& [name, link] : links) EXPECT_NE(link, nullptr) << name;
    // Both icons linked to one object would pass the null checks, yet the sound switch could then
    // never show one and hide the other.
    EXPECT_NE(c.SoundIcon_On, c.SoundIcon_Off);

    // The scene objects carry the names the code and the tests look for.
    EXPECT_EQ(c.PauseMenuContainer->name(), "PauseMenuContainer");
    EXPECT_EQ(c.SuccessContainer->name(), "SuccessContainer");
    EXPECT_EQ(c.FailContainer->name(), "FailContainer");
    EXPECT_EQ(c.NeonBorder->gameObject().name(), "NeonBorder");

    // An empty list would let the loop below pass without checking anything, so emptiness is ruled
    // out first.
    ASSERT_FALSE(c.ColoringList.empty());
    for (engine::Image* image : c.ColoringList) {
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->color, Informations::CorrectColor);  // the theme was applied
    }
    ASSERT_FALSE(c.GradientList.empty());
    for (engine::Image* image : c.GradientList) EXPECT_NE(image->sprite, nullptr);
    EXPECT_FALSE(c.BorderColors.empty());

    // The slider spans the aim's whole range and rests straight up.
    EXPECT_FLOAT_EQ(c.SliderForLaunch->minValue, game::PlaySceneManager::MinAngle);
    // The two ends lie equally far from 90: the middle of MinAngle and 180 - MinAngle is 180 / 2 =
    // 90, whatever MinAngle is.
    EXPECT_FLOAT_EQ(c.SliderForLaunch->maxValue, 180 - game::PlaySceneManager::MinAngle);
    EXPECT_FLOAT_EQ(c.SliderForLaunch->value(), 90);

    // What the start sequence wrote shows.
    EXPECT_EQ(c.LevelText_Pause->text(), "Level 1");
    // The 120 given to OpenLevel must appear in two separate texts, here in the top bar and below
    // on the success card, which is filled although that panel has not been opened yet.
    EXPECT_EQ(c.GoldText->text(), "120");
    EXPECT_EQ(Ui("TopBar/LevelBlock/Number")->GetComponent<engine::Text>()->text(), "1");
    EXPECT_EQ(Ui("SuccessContainer/Card/Gold/GoldText")->GetComponent<engine::Text>()->text(),
              "120");
}

TEST_F(PlayScreenTest, TappingPauseOpensThePauseMenuAndContinueClosesIt) {
    OpenLevel();
    EXPECT_FALSE(PauseShown());
    Tap(Ui("TopBar/PauseButton"));
    EXPECT_TRUE(PauseShown());
    EXPECT_TRUE(manager->UIOpen);
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_FALSE(manager->LaunchCalculationStarted) << "a tap on the bar must not aim";

    // The panel slides in although the game stands still.
    EXPECT_NE(Y("PauseMenuContainer/Card"), 0);
    // This wait counts frames. Game time stands still while the menu is open, so waiting for
    // Time::time to advance would not end.
    Settle();
    EXPECT_NEAR(Y("PauseMenuContainer/Card"), 0, 0.01f);

    Tap(Ui("PauseMenuContainer/Card/ContinueButton"));
    EXPECT_FALSE(PauseShown());
    EXPECT_FALSE(manager->UIOpen);
    EXPECT_EQ(engine::Time::timeScale, 1);
}

TEST_F(PlayScreenTest, QuestionsOpenOverThePauseMenuAndNoLeavesItOpen) {
    struct Case {
        const char* ask;
        const char* question;
        const char* no;
    };
    const Case cases[] = {
        {"PauseMenuContainer/Card/RestartButton", "RestartQuestionContainer",
         "RestartQuestionContainer/Card/RestartNoButton"},
        {"PauseMenuContainer/Card/MenuButton", "MenuQuestionContainer",
         "MenuQuestionContainer/Card/MenuNoButton"},
    };
    OpenLevel();
    Tap(Ui("TopBar/PauseButton"));
    Settle();
    // The pause menu is opened once for both cases. The second case can only reach its button if
    // the first No really brought the player back to a working menu.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.question);
        Tap(Ui(k.ask));
        EXPECT_TRUE(Ui(k.question)->activeSelf());
        // Tap measures the button once, before pressing. A card still sliding in could carry the
        // button away from that point.
        Settle();
        Tap(Ui(k.no));
        EXPECT_FALSE(Ui(k.question)->activeSelf());
        EXPECT_TRUE(PauseShown());
        // Closing the question must not start the game again, because the pause menu beneath it is
        // still open.
        EXPECT_EQ(engine::Time::timeScale, 0);
    }
}

TEST_F(PlayScreenTest, SoundSwitchShowsTheFaceOfTheSetting) {
    OpenLevel();
    Tap(Ui("TopBar/PauseButton"));
    Settle();
    // Sound is on when the level opens, so the first tap turns it off and the second turns it on
    // again. Going both ways catches a switch that works once, and exactly one icon may be active
    // after each tap.
    for (bool expected : {false, true}) {
        Tap(Ui("PauseMenuContainer/Card/SoundButton"));
        EXPECT_EQ(Informations::SoundOn, expected);
        EXPECT_EQ(manager->SoundIcon_On->activeSelf(), expected);
        EXPECT_EQ(manager->SoundIcon_Off->activeSelf(), !expected);
    }
}

TEST_F(PlayScreenTest, EachScreenValueShowsItsPanel) {
    OpenLevel(100);
    EXPECT_EQ(State(), "Playing");
    EXPECT_NEAR(Y("TopBar"), 0, 0.01f);
    EXPECT_NEAR(Y("BottomBar"), 0, 0.01f);

    manager->PlayerLost();  // "CurrentScreen" 2, once the board has been seen
    // The loss panel waits for LossRevealTime of game time. One more frame then catches the
    // entrance while it plays; a full Settle here would find the state already at "Lost".
    RunGameSeconds(game::PlaySceneManager::LossRevealTime);
    eng->RunFrame();
    EXPECT_EQ(State(), "Lost_In");
    EXPECT_GT(Y("FailContainer/Card"), 100) << "the card comes in from above";
    Settle();
    EXPECT_EQ(State(), "Lost");
    EXPECT_TRUE(manager->FailContainer->activeSelf());
    EXPECT_NEAR(Y("FailContainer/Card"), 0, 0.01f);
    EXPECT_NEAR(Ui("FailContainer/Dim")->GetComponent<engine::Image>()->color.a, playui::kDimAlpha,
                0.01f);

    // Going on costs 100, exactly what OpenLevel(100) gave, so this also covers the limit where
    // the gold just suffices and 0 is left.
    manager->KeepPlaying_Check();  // "CurrentScreen" 0
    Settle();
    // Play resumes in a state of its own, not in "Playing", with the fail panel gone and the
    // bottom bar back at its place.
    EXPECT_EQ(State(), "Continued");
    EXPECT_FALSE(manager->FailContainer->activeSelf());
    EXPECT_NEAR(Y("BottomBar"), 0, 0.01f);

    manager->PlayerWon();  // "CurrentScreen" 1
    // A win has no reveal time to wait for: a single frame is enough to be inside the entrance.
    // The same scene has now gone through the screen values 2, 0 and 1 in turn.
    eng->RunFrame();
    EXPECT_EQ(State(), "Won_In");
    EXPECT_LT(Y("SuccessContainer/Card"), -100) << "the card comes in from below";
    Settle();
    EXPECT_EQ(State(), "Won");
    EXPECT_TRUE(manager->SuccessContainer->activeSelf());
    EXPECT_NEAR(Y("SuccessContainer/Card"), 0, 0.01f);
    for (const char* star : {"Star1", "Star3"})
        EXPECT_NEAR(
            Ui(std::string("SuccessContainer/Card/Stars/") + star)->transform().localScale().x, 1,
            0.01f);
}

TEST_F(PlayScreenTest, OverlaysPlayOverTheScreenAndReturnWithoutReplayingIt) {
    struct Case {
        const char* trigger;
        const char* shows;  // the overlay's object, shown while it plays
    };
    // A null object means that the overlay is checked by its state name alone.
    const Case cases[] = {
        {"FastForward", nullptr},
        {"BlocksMoving", "Banner"},
        {"GetGoldPlus", "TopBar/GoldPlus50"},
        {"VideoAdPlus", "TopBar/GoldPlus150"},
    };
    OpenLevel();
    manager->PlayerWon();
    Settle();
    // The cases run in one scene, and each one starts from the "Won" that the case before it had
    // to return to.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.trigger);
        // The trigger is set directly on the animator, so the overlay plays without the game event
        // that would normally cause it.
        manager->PlayScene_Animator->SetTrigger(k.trigger);
        eng->RunFrame();
        // While an overlay plays, the state name joins the screen beneath and the trigger, as in
        // "Won.BlocksMoving".
        EXPECT_EQ(State(), std::string("Won.") + k.trigger);
        if (k.shows) {
            EXPECT_TRUE(Ui(k.shows)->activeSelf());
        }
        // The card is checked in each frame, not just at the end. A replayed entrance would start
        // it more than 100 below its place and still finish at 0, which a single check after the
        // overlay would miss.
        for (int frame = 0; frame < 120; ++frame) {
            eng->RunFrame();
            ASSERT_NEAR(Y("SuccessContainer/Card"), 0, 0.01f) << "frame " << frame;
        }
        EXPECT_EQ(State(), "Won");
        if (k.shows) {
            EXPECT_FALSE(Ui(k.shows)->activeSelf());
        }
    }
}

TEST_F(PlayScreenTest, TheGiftFliesIntoTheGoldAndTheBorderWarnsOneRowFromTheBottom) {
    OpenLevel();
    // The gift has an animator of its own, apart from the one that drives the screens, so its
    // states are read from GetGoldAnimator and not through State().
    manager->GetGoldAnimator->SetTrigger("GetGold");
    eng->RunFrame();
    EXPECT_EQ(manager->GetGoldAnimator->currentState(), "Collect");
    EXPECT_TRUE(Ui("TopBar/GetGoldEffect/Coin")->activeSelf());
    Settle();
    EXPECT_EQ(manager->GetGoldAnimator->currentState(), "Idle");
    EXPECT_FALSE(Ui("TopBar/GetGoldEffect/Coin")->activeSelf());

    engine::SpriteRenderer* warning = manager->NeonBorder->gameObject()
                                          .transform()
                                          .Find("Warning")
                                          ->gameObject()
                                          .GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(warning->color.a, 0);
    manager->Border_Animator->SetBool("OneRowToDie", true);
    float brightest = 0;
    // The warning's alpha rises and falls, so one frame could catch it at any strength. The
    // highest value over 90 frames shows whether the pulse gets near full strength.
    for (int frame = 0; frame < 90; ++frame) {
        eng->RunFrame();
        brightest = std::max(brightest, warning->color.a);
    }
    EXPECT_GT(brightest, 0.9f) << "the red border pulses";
    // Stopped at the height of a pulse (a volley launched then), it goes back to its size.
    for (int frame = 0; frame < 90 && manager->NeonBorder->transform().localScale().x < 1.005f;
         ++frame)
        eng->RunFrame();
    // The loop above also ends when its 90 frames run out. This check tells the two endings apart:
    // the border must really be enlarged at the moment the warning is switched off.
    EXPECT_GT(manager->NeonBorder->transform().localScale().x, 1.005f);
    manager->Border_Animator->SetBool("OneRowToDie", false);
    Settle();
    // Exact comparisons, here and for the scale: switching off in mid-pulse must restore the
    // resting values fully, not leave the border slightly tinted or enlarged.
    EXPECT_EQ(warning->color.a, 0);
    EXPECT_EQ(manager->NeonBorder->transform().localScale().x, 1);
}

// The border fades in at its size at rest: drawn at passing sizes, a frame this large would
// be rasterised at the first of them and again at rest, a second into the level.
TEST_F(PlayScreenTest, TheBorderFadesInAtItsSizeAtRest) {
    Informations::TotalGold = 0;
    // Open is called directly because OpenLevel would settle first, and the fade would be over
    // before the first measurement.
    Open({Row({{1, 40}})}, 10);
    engine::SpriteRenderer* border = manager->NeonBorder;
    // The starting values lie on the far side of what is expected, so the first measured frame
    // replaces both scale values, and a loop that measured nothing would fail the checks.
    float faintest = 1, scaleLeast = 2, scaleMost = 0;
    for (int frame = 0; frame < 60; ++frame) {
        eng->RunFrame();
        faintest = std::min(faintest, border->color.a);
        const float scale = border->transform().localScale().x;
        scaleLeast = std::min(scaleLeast, scale);
        scaleMost = std::max(scaleMost, scale);
    }
    EXPECT_LT(faintest, 0.5f) << "it fades in";
    // Least and most both being exactly 1 means that the scale was 1 in each of the 60 frames.
    EXPECT_EQ(scaleLeast, 1);
    EXPECT_EQ(scaleMost, 1);
}

TEST_F(PlayScreenTest, KeepPlayingButtonPaysOnlyWithEnoughGold) {
    struct Case {
        int gold;
        bool continues;
    };
    // Each case opens a fresh scene with its own gold. With 150 the price of 100 is taken and 50
    // remains; with 60 nothing is taken and the fail panel stays.
    for (const Case k : {Case{150, true}, Case{60, false}}) {
        SCOPED_TRACE(k.gold);
        OpenLevel(k.gold);
        manager->PlayerLost();
        // This one wait has to cover both the reveal time after the loss and the card's entrance,
        // so that the button is in place for the tap.
        Settle();
        GameObject* keep = Ui("FailContainer/Card/KeepPlayingButton");
        Tap(keep);
        EXPECT_EQ(Informations::TotalGold, k.continues ? k.gold - 100 : k.gold);
        EXPECT_EQ(manager->FailContainer->activeSelf(), !k.continues);
        EXPECT_EQ(manager->PlayScene_Animator->GetInteger("CurrentScreen"), k.continues ? 0 : 2);
        // The label gets one frame to take up the new total. It is compared in the refused case
        // too, where it must still show 60.
        eng->RunFrame();
        EXPECT_EQ(manager->GoldText->text(), std::to_string(Informations::TotalGold));
    }
}

TEST_F(PlayScreenTest, DraggingTheSliderRightAimsRightAndReleasingLaunches) {
    OpenLevel();
    GameObject* handle = Ui("BottomBar/SliderForLaunch/Handle Slide Area/Handle");
    const engine::Vec2 start = playui::ScreenCentre(*handle);
    Press(start);
    // The pointer moves while still held, which makes this a drag of the handle. It has to begin
    // on the handle, hence the press at its centre.
    engine::Input::InjectPointer({start.x + 60, start.y}, true);
    eng->RunFrame();
    EXPECT_TRUE(manager->UsingSlider);
    // The slider holds an angle with 90 straight up. Moving right lowers it, and the launch point
    // turns by a negative angle to match.
    EXPECT_LT(manager->SliderForLaunch->value(), 90);
    EXPECT_LT(manager->LaunchPoint->transform().rotation(), 0) << "turned clockwise: to the right";
    EXPECT_TRUE(manager->TrajectoryPointPool->activeSelf());
    // The release happens where the drag ended, so that letting go does not shift the aim.
    Release({start.x + 60, start.y});
    EXPECT_FALSE(manager->CanLaunch) << "the release launched the volley";
    EXPECT_TRUE(manager->CallBackButton->activeSelf());
    // Once the volley is under way the slider makes room for the call-back button.
    EXPECT_FALSE(manager->SliderForLaunch->gameObject().activeSelf());
}

}  // namespace
