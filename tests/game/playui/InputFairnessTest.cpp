// A release launches only the aim its own press started, on the playfield or the slider.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Slider.h"
#include "game/state/Informations.h"
#include "tests/game/play/PlaySceneFixture.h"
#include "tests/game/playui/PlayScreenProbe.h"

namespace {

using engine::GameObject;
using playui::Ui;

class InputFairnessTest : public PlaySceneTest {
  protected:
    // Builds the scene anew on each call, so a test can use it per case. The gold and the ad flag
    // are set before the scene opens, and the wait lets controls reach their resting places before
    // a tap is aimed at them.
    void OpenLevel() {
        Informations::TotalGold = 500;
        Informations::InterstitialAdReady = true;  // the gift shows
        NewEngine();
        Open({Row({{1, 40}, {1, 40}, {1, 40}}), Row({{1, 40}})}, 10);
        eng->RunFrames(120);  // entrances end
    }
    void Tap(GameObject* control) {
        ASSERT_NE(control, nullptr);
        const engine::Vec2 at = playui::ScreenCentre(*control);
        Press(at);
        Release(at);
    }
    // Either sign is enough: the manager no longer accepts a launch, or balls are already moving.
    bool Launched() const { return !manager->CanLaunch || manager->CurrentlyMovingBallCount > 0; }
};

// Two releases follow the broken aim: the held pointer lifted over the open menu, then the click
// on Continue. Neither may count as the end of the aim that the pause cut off.
TEST_F(InputFairnessTest, PausingMidAimAndContinuingByClickFiresNothing) {
    OpenLevel();
    Press(ScreenAt(80));
    ASSERT_TRUE(manager->LaunchCalculationStarted);
    // Only queued here. The next press runs the frame, so the key arrives while the pointer is
    // still down.
    engine::Input::InjectKeyDown(engine::Key::Escape);
    Press(ScreenAt(80));  // still held while the pause menu opens
    ASSERT_TRUE(manager->PauseMenuContainer->activeSelf());
    EXPECT_FALSE(manager->LaunchCalculationStarted) << "the pause ends the pending aim";
    EXPECT_FALSE(manager->TrajectoryPointPool->activeSelf());
    Release(ScreenAt(80));
    eng->RunFrames(60);
    Tap(Ui("PauseMenuContainer/Card/ContinueButton"));
    ASSERT_FALSE(manager->PauseMenuContainer->activeSelf());
    eng->RunFrames(3);
    EXPECT_FALSE(Launched()) << "the release of the click on Continue fired the volley";
    // A fresh aim still fires.
    AimAndRelease(80);
    EXPECT_TRUE(Launched());
}

TEST_F(InputFairnessTest, APressThatBeganOnAControlNeverLaunches) {
    const char* controls[] = {"TopBar/PauseButton", "BottomBar/PowerUpButton",
                              "TopBar/GetGoldContainer"};
    for (const char* path : controls) {
        SCOPED_TRACE(path);
        OpenLevel();
        GameObject* control = Ui(path);
        ASSERT_TRUE(control && control->activeInHierarchy());
        // Comparing the angle catches a drag that turned the aim without firing, which the launch
        // check alone would miss.
        const float aimBefore = manager->LaunchPoint->transform().rotation();
        // Pressed on the control, dragged over the playfield, lifted there.
        Press(playui::ScreenCentre(*control));
        Press(ScreenAt(70));
        Press(ScreenAt(60));
        Release(ScreenAt(60));
        eng->RunFrames(3);
        EXPECT_FALSE(Launched());
        EXPECT_FLOAT_EQ(manager->LaunchPoint->transform().rotation(), aimBefore);
        // For the pause button this also shows that a press lifted elsewhere is not a click.
        EXPECT_FALSE(manager->PauseMenuContainer->activeSelf());
    }
}

TEST_F(InputFairnessTest, TappingTheSliderChevronsNeitherAimsNorFires) {
    OpenLevel();
    for (const char* path : {"BottomBar/SliderForLaunch/Right", "BottomBar/SliderForLaunch/Left"}) {
        SCOPED_TRACE(path);
        Tap(Ui(path));
        eng->RunFrames(3);
        // The slider rests at 90, so a tap on either chevron must leave that value as it was. Both
        // taps share one level, since the first is expected to change nothing.
        EXPECT_FLOAT_EQ(manager->SliderForLaunch->value(), 90);
        EXPECT_FALSE(Launched());
    }
}

TEST_F(InputFairnessTest, APanelThatOpensOverAnAimEndsIt) {
    using Step = void (*)(game::PlaySceneManager*);
    // Each case opens its panel by a direct call, so the rule is tested apart from the buttons
    // that lead there. The fail panel has nothing to close, hence its empty step.
    struct Case {
        const char* panel;
        Step open;
        Step close;
    };
    const Case cases[] = {
        {"video offer", [](game::PlaySceneManager* m) { m->AdPopUp_OpenClose(true); },
         [](game::PlaySceneManager* m) { m->AdPopUp_OpenClose(false); }},
        {"pause menu", [](game::PlaySceneManager* m) { m->PauseMenu_Open(); },
         [](game::PlaySceneManager* m) { m->PauseMenu_Continue(); }},
        {"fail panel", [](game::PlaySceneManager* m) { m->PlayerLost(); },
         [](game::PlaySceneManager*) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        OpenLevel();
        Press(ScreenAt(100));
        ASSERT_TRUE(manager->LaunchCalculationStarted);
        c.open(manager);
        // No frame runs between opening and this check, so the aim must end inside the opening
        // call itself and not at a later update.
        EXPECT_FALSE(manager->LaunchCalculationStarted);
        EXPECT_FALSE(manager->TrajectoryPointPool->activeSelf());
        c.close(manager);
        // The pointer has been down since before the panel opened, and it is lifted only after the
        // close. An aim that had merely been suspended would fire here.
        Release(ScreenAt(100));
        eng->RunFrames(3);
        EXPECT_FALSE(Launched());
    }
}

}  // namespace
