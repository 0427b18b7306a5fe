// The success panel counts a win's gold up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/scenes/PlayScreenStatus.h"
#include "game/state/Informations.h"
#include "tests/game/play/PlaySceneFixture.h"
#include "tests/game/playui/PlayScreenProbe.h"

TEST_F(PlaySceneTest, TheSuccessPanelCountsTheRewardUp) {
    Informations::TotalGold = 120;
    Informations::LatestLevel = 1;
    Open({Row({{1, 900}})}, 10);
    // The panel's text must hold the old total before the win, or there would be no start to count
    // from.
    eng->RunFrames(2);
    auto* shown = playui::Ui("SuccessContainer/Card/Gold/GoldText")->GetComponent<engine::Text>();
    ASSERT_EQ(shown->text(), "120");
    manager->PlayerWon();  // a first win pays 10
    ASSERT_EQ(Informations::TotalGold, 130);
    std::vector<int> seen;
    for (int f = 0; f < 90; ++f) {
        eng->RunFrame();
        const int v = std::stoi(shown->text());
        // Only changes are recorded, so the list holds the distinct steps shown. From 120 to 130
        // there can be at most 11, and more than 5 are required.
        if (seen.empty() || seen.back() != v) seen.push_back(v);
    }
    EXPECT_GT(seen.size(), 5u) << "counted, not jumped";
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    EXPECT_EQ(seen.back(), 130);
    EXPECT_EQ(manager->GoldText->text(), "130") << "the top bar shows the total at once";
}

TEST_F(PlaySceneTest, GoldSpentOnAPanelShowsAtOnce) {
    Informations::TotalGold = 150;
    Open({Row({{1, 900}})}, 10);
    manager->PlayerLost();
    eng->RunFrames(90);
    auto* shown = playui::Ui("FailContainer/Card/Gold/GoldText");
    ASSERT_NE(shown, nullptr);
    manager->KeepPlaying_Check();
    // 150 less the price of 100 is 50. Only one frame passes, so a text that counted down as the
    // win's gold counts up would still be on its way.
    eng->RunFrame();
    EXPECT_EQ(shown->GetComponent<engine::Text>()->text(), "50");
}
