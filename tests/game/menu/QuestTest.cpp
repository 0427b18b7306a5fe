/*
 * Checks how quest entries fill, complete, pay and survive a restart, both for the 23 fixed list
 * quests and for the daily one. Progress is set up before the launch, the menu builds one
 * QuestScript view per entry from it, and the tests then collect through the views and compare
 * TotalGold. The daily entry, when there is one, comes first and moves the list quests up by one
 * index.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/menu/QuestScript.h"
#include "game/state/Quest.h"
#include "tests/game/menu/MenuFixture.h"

namespace {
// Callers index the result, so they depend on the views coming back in the order of the entries.
std::vector<game::QuestScript*> Views(engine::GameObject* container) {
    std::vector<game::QuestScript*> views;
    container->GetComponentsInChildren(views, true);
    return views;
}
}  // namespace

TEST_F(MenuTest, ListQuestsCompleteAtTheirGoalsAndPayOnce) {
    // Level 31 unlocked: 30 passed. Goals 5, 10, 15, 25 are reached; 50 is not.
    LaunchReturning([] {
        Informations::LatestLevel = 31;
        Informations::QuestDailyCollected = true;  // no daily entry today
        // Dated today, because an older date would reset the collected flag and bring the daily
        // entry back as view 0.
        Informations::QuestLastQuestGivenDate = engine::Clock::Now();
    });
    auto views = Views(menu->questManager->containerTransform);
    ASSERT_EQ(views.size(), 23u);
    EXPECT_TRUE(menu->Notify_Quest);
    for (int i = 0; i < 23; ++i) {
        SCOPED_TRACE(i);
        const bool reached = i <= 3;
        EXPECT_EQ(views[i]->quest->completed, reached);
        EXPECT_EQ(On(views[i]->completedGO), reached);
        EXPECT_EQ(On(&views[i]->slider->gameObject()), !reached);
    }
    // Progress above the goal fills the bar and is cut to the goal.
    EXPECT_EQ((*Informations::QuestList)[3]->currentAmount, 25);
    // Goal 50 is not reached, so the bar shows the true progress, 30 of 50.
    EXPECT_EQ(views[4]->slider->value(), 30);
    EXPECT_EQ(views[4]->slider->maxValue, 50);

    const int gold = Informations::TotalGold;
    views[4]->CollectTheReward();  // not reached
    EXPECT_EQ(Informations::TotalGold, gold);
    menu->OpenCloseQuestContainer(true);
    eng->RunFrame();
    Click(&views[3]->button->gameObject());
    EXPECT_EQ(Informations::TotalGold, gold + 175);
    EXPECT_TRUE(On(views[3]->collectedGO));
    views[3]->CollectTheReward();
    EXPECT_EQ(Informations::TotalGold, gold + 175);

    // PlayedALevel is set so that the menu does not send the player into level 1.
    Launch([] { Informations::PlayedALevel = true; });
    EXPECT_TRUE((*Informations::QuestList)[3]->collected);
    // The collected mark was loaded with the save, so a restart does not open the reward again.
    Views(menu->questManager->containerTransform)[3]->CollectTheReward();
    EXPECT_EQ(Informations::TotalGold, gold + 175);
}

TEST_F(MenuTest, TheDailyQuestPaysForFiveWinsOfOneDateAndResetsOnTheNext) {
    LaunchReturning([] {
        Informations::QuestLastQuestGivenDate = engine::Clock::Now();
        Informations::QuestDailyCurrentAmount = 5;
    });
    auto views = Views(menu->questManager->containerTransform);
    ASSERT_EQ(views.size(), 24u);
    game::QuestScript* daily = views[0];
    ASSERT_TRUE(daily->IsDaily());
    EXPECT_EQ(daily->quest->text, "5 Levels Today");
    EXPECT_TRUE(Informations::QuestDailyCompleted);
    EXPECT_TRUE(menu->Notify_Quest);
    // Alone on the first row.
    EXPECT_EQ(daily->gameObject().parent()->GetChild(1), nullptr);

    const int gold = Informations::TotalGold;
    daily->CollectTheRewardDaily();
    // The second call must pay nothing: the total rises by 150, not 300.
    daily->CollectTheRewardDaily();
    EXPECT_EQ(Informations::TotalGold, gold + 150);
    EXPECT_TRUE(Informations::QuestDailyCollected);
    EXPECT_TRUE(On(daily->collectedGO));
    EXPECT_FALSE(menu->Notify_Quest);

    // Later that date: no daily entry. The next date: a fresh one at 0 of 5.
    Launch([] { Informations::PlayedALevel = true; });
    EXPECT_EQ(Views(menu->questManager->containerTransform).size(), 23u);
    // Only the date changes. The launch that follows clears both the collected flag and the 5 wins
    // counted the day before.
    now = At(2026, 6, 2, 8);
    Launch([] { Informations::PlayedALevel = true; });
    views = Views(menu->questManager->containerTransform);
    ASSERT_EQ(views.size(), 24u);
    EXPECT_FALSE(Informations::QuestDailyCollected);
    EXPECT_EQ(Informations::QuestDailyCurrentAmount, 0);
    EXPECT_EQ(views[0]->slider->value(), 0);
    EXPECT_EQ(Informations::TotalGold, gold + 150);
}
