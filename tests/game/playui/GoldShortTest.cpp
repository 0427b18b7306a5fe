// A press on a paid control without the gold for it says so.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/scenes/GoldShortNotice.h"
#include "game/state/Informations.h"
#include "tests/game/play/PlaySceneFixture.h"
#include "tests/game/playui/PlayScreenProbe.h"

namespace {

using engine::GameObject;
using playui::Ui;

// Adds a tap on a control and access to the notice to the play scene fixture.
class GoldShortTest : public PlaySceneTest {
  protected:
    void Tap(GameObject* control) {
        // A failed assertion leaves this function but not the test that called it.
        ASSERT_NE(control, nullptr);
        const engine::Vec2 at = playui::ScreenCentre(*control);
        Press(at);
        Release(at);
    }
    // Looked up on each call instead of being stored, because a test may build a new engine for
    // each of its cases.
    game::GoldShortNotice* Notice() const {
        return GameObject::Find("PlayScreen")->GetComponent<game::GoldShortNotice>();
    }
};

TEST_F(GoldShortTest, APaidControlWithoutTheGoldShakesItsPriceAndSaysSo) {
    // The power-up is tried with and without a video ready, because the notice's wording depends
    // on that. The third case reaches its control by losing the level first.
    struct Case {
        const char* control;
        bool lost;  // the control is on the fail panel
        bool videoReady;
    } cases[] = {
        {"BottomBar/PowerUpButton", false, false},
        {"BottomBar/PowerUpButton", false, true},
        {"FailContainer/Card/KeepPlayingButton", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.control << (c.videoReady ? ", video ready" : ""));
        NewEngine();
        // 60 is below the power-up's price of 100, which the other test shows by going from 150 to
        // 50.
        Informations::TotalGold = 60;
        Open({Row({{1, 40}})}, 10);
        manager->RewardedAdButton->SetActive(c.videoReady);
        if (c.lost) manager->PlayerLost();
        eng->RunFrames(180);  // entrances and the loss's reveal end
        GameObject* control = Ui(c.control);
        ASSERT_TRUE(control && control->activeInHierarchy());
        GameObject* price = playui::Below(control, "Price");
        // Taken after the entrances have ended. A position read while the bar or card still moved
        // would be no resting place to compare with.
        const float rest = price->transform().localPosition().x;
        Tap(control);
        EXPECT_EQ(Informations::TotalGold, 60) << "nothing is bought";
        game::GoldShortNotice* notice = Notice();
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->Showing());
        GameObject* toast = Ui("GoldShortNotice");
        EXPECT_TRUE(toast->activeSelf());
        const std::string said = playui::Below(toast, "Text")->GetComponent<engine::Text>()->text();
        EXPECT_NE(said.find("Not enough gold"), std::string::npos);
        // Comparing the two truth values checks both ways: the video is mentioned when it is ready
        // and left out when it is not.
        EXPECT_EQ(said.find("video") != std::string::npos, c.videoReady);
        EXPECT_EQ(notice->PointsToVideo(), c.videoReady);
        float farthest = 0;
        for (int f = 0; f < 20; ++f) {
            eng->RunFrame();
            // Keeps the largest offset over 20 frames, as a shaking price passes through its rest
            // position and a single sample could read close to zero.
            farthest = std::max(farthest, std::abs(price->transform().localPosition().x - rest));
        }
        EXPECT_GT(farthest, 4) << "the price shook";
        eng->RunFrames(150);
        EXPECT_FLOAT_EQ(price->transform().localPosition().x, rest) << "and came back to rest";
        EXPECT_FALSE(toast->activeSelf());
        // The video button must be at its normal size again as well, whether or not it was shown.
        EXPECT_FLOAT_EQ(manager->RewardedAdButton->transform().localScale().x, 1);
    }
}

TEST_F(GoldShortTest, WithTheGoldThePressBuysAndSaysNothing) {
    Informations::TotalGold = 150;
    Open({Row({{1, 40}})}, 10);
    // Lets the entrances end, so that the tap lands where the button comes to rest.
    eng->RunFrames(120);
    Tap(Ui("BottomBar/PowerUpButton"));
    EXPECT_EQ(Informations::TotalGold, 50);
    EXPECT_FALSE(Notice()->Showing());
    EXPECT_FALSE(Ui("GoldShortNotice")->activeSelf());
}

}  // namespace
