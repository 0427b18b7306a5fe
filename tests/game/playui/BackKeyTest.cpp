// The desktop's back key on the play screen.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "tests/game/play/PlaySceneFixture.h"

namespace {
// Runs the frame that handles the key, so callers can check its effect right after the call.
void PressEscape(engine::Engine& eng) {
    engine::Input::InjectKeyDown(engine::Key::Escape);
    eng.RunFrame();
}
}  // namespace

TEST_F(PlaySceneTest, EscapeInAQuestionGoesBackToThePauseMenu) {
    // Plain functions rather than member pointers: the sanitizer build (GCC 12) faults on a
    // call through a member-function pointer read from this table.
    using Manager = game::PlaySceneManager;
    // Each case pairs the call that raises a question with the panel it should show, so both
    // questions go through the same steps.
    struct Case {
        const char* question;
        void (*ask)(Manager&);
        engine::GameObject* (*panel)(Manager&);
    } cases[] = {
        {"restart", [](Manager& m) { m.PauseMenu_Restart(); },
         [](Manager& m) { return m.RestartQuestionContainer; }},
        {"menu", [](Manager& m) { m.PauseMenu_Menu(); },
         [](Manager& m) { return m.MenuQuestionContainer; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        // A fresh engine for each case, so no open panel or paused time carries over from the one
        // before.
        NewEngine();
        Open({Row({{1, 900}})}, 10);
        // Three presses walk the whole way: the first opens the pause menu, the second closes just
        // the question and leaves time stopped, the third closes the menu and lets time run again.
        PressEscape(*eng);
        ASSERT_TRUE(manager->PauseMenuContainer->activeSelf());
        c.ask(*manager);
        ASSERT_TRUE(c.panel(*manager)->activeSelf());
        PressEscape(*eng);
        EXPECT_FALSE(c.panel(*manager)->activeSelf());
        EXPECT_TRUE(manager->PauseMenuContainer->activeSelf());
        EXPECT_EQ(engine::Time::timeScale, 0) << "still paused";
        PressEscape(*eng);
        EXPECT_FALSE(manager->PauseMenuContainer->activeSelf());
        EXPECT_EQ(engine::Time::timeScale, 1);
    }
}

TEST_F(PlaySceneTest, EscapeOverALevelEndPanelDoesNothing) {
    for (bool won : {false, true}) {
        SCOPED_TRACE(won ? "won" : "lost");
        NewEngine();
        Open({Row({{1, 900}})}, 10);
        if (won)
            manager->PlayerWon();
        else
            manager->PlayerLost();
        // A loss does not bring up its panel at once, so frames pass before the key is pressed.
        // The key must then neither open the pause menu nor clear the flag that an interface panel
        // is open.
        eng->RunFrames(90);
        PressEscape(*eng);
        EXPECT_FALSE(manager->PauseMenuContainer->activeSelf());
        EXPECT_TRUE(manager->LevelEnded());
        EXPECT_TRUE(manager->UIOpen);
    }
}
