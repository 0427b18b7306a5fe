// The first-time hint of level 1.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/state/Informations.h"
#include "tests/game/play/PlaySceneFixture.h"
#include "tests/game/playui/PlayScreenProbe.h"

namespace {
// A hint that does not exist counts as not shown, and so does one whose parent is switched off.
bool HintShown() {
    engine::GameObject* hint = playui::Ui("FirstHint");
    return hint && hint->activeInHierarchy();
}
}  // namespace

TEST_F(PlaySceneTest, ANewPlayerSeesTheHintOnLevelOneUntilTheFirstVolley) {
    Informations::LatestLevel = 1;
    Open({Row({{1, 900}})}, 10, 3, 1);
    eng->RunFrame();
    ASSERT_TRUE(HintShown());
    manager->PauseMenu_Open();
    eng->RunFrame();
    EXPECT_FALSE(HintShown()) << "the pause menu covers it";
    manager->PauseMenu_Continue();
    eng->RunFrame();
    EXPECT_TRUE(HintShown());
    AimAndRelease(80);
    // Checked right after the release, with the balls still out. The check after the volley then
    // shows that the end of the round does not bring the hint back.
    EXPECT_FALSE(HintShown());
    ASSERT_TRUE(RunUntilReady());
    EXPECT_FALSE(HintShown()) << "gone for good after the first volley";
}

TEST_F(PlaySceneTest, TheHintIsOnlyForLevelOneOfANewPlayer) {
    struct Case {
        // The first case is a later level. The second is level 1 played again by someone who has
        // unlocked level 3, so the level number alone must not bring up the hint.
        int level, latest;
    } cases[] = {{2, 2}, {1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", unlocked " << c.latest);
        NewEngine();
        Informations::LatestLevel = c.latest;
        Open({Row({{1, 900}})}, 10, 3, c.level);
        eng->RunFrames(2);
        EXPECT_FALSE(HintShown());
    }
}
