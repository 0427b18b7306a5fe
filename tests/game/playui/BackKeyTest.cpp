// The desktop's back key on the play screen.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "tests/game/play/PlaySceneFixture.h"

namespace {
void PressEscape(engine::Engine& eng) {
    engine::Input::InjectKeyDown(engine::Key::Escape);
    eng.RunFrame();
}
}  // namespace

TEST_F(PlaySceneTest, EscapeInAQuestionGoesBackToThePauseMenu) {
    struct Case {
        const char* question;
        void (game::PlaySceneManager::*ask)();
        engine::GameObject* game::PlaySceneManager::*panel;
    } cases[] = {
        {"restart", &game::PlaySceneManager::PauseMenu_Restart,
         &game::PlaySceneManager::RestartQuestionContainer},
        {"menu", &game::PlaySceneManager::PauseMenu_Menu,
         &game::PlaySceneManager::MenuQuestionContainer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        NewEngine();
        Open({Row({{1, 900}})}, 10);
        PressEscape(*eng);
        ASSERT_TRUE(manager->PauseMenuContainer->activeSelf());
        (manager->*c.ask)();
        ASSERT_TRUE((manager->*c.panel)->activeSelf());
        PressEscape(*eng);
        EXPECT_FALSE((manager->*c.panel)->activeSelf());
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
        eng->RunFrames(90);
        PressEscape(*eng);
        EXPECT_FALSE(manager->PauseMenuContainer->activeSelf());
        EXPECT_TRUE(manager->LevelEnded());
        EXPECT_TRUE(manager->UIOpen);
    }
}
