/*
 * Checks the two ways the menu gives out free gold: a gift on a two-minute wait that also needs an
 * interstitial, and a rewarded video that pays 150 and then hides its button for five minutes.
 * Adverts arrive only when a test fills them through `service`, and waits are simulated by moving
 * `now`. The menu looks at the new state in RunFrame, UpdateGoldUI or SwitchMenuTo, so each change
 * is followed by one of these before the button is checked.
 */
#include "engine/ui/Text.h"
#include "tests/game/menu/MenuFixture.h"

// The gift: ready two minutes after it was taken, and only shown with an interstitial loaded.
TEST_F(MenuTest, TheGiftShowsWhenReadyAndAnInterstitialIsLoaded) {
    LaunchReturning({});
    EXPECT_TRUE(Informations::GetGoldReady);
    EXPECT_FALSE(Shown(menu->GetGoldContainer));  // no advert loaded yet
    service->FillInterstitial();
    eng->RunFrame();
    EXPECT_TRUE(Shown(menu->GetGoldContainer));

    const int gold = Informations::TotalGold;
    const engine::DateTime taken = now;
    Click(menu->GetGoldContainer);
    EXPECT_EQ(Informations::TotalGold, gold + 50);
    EXPECT_EQ(menu->GoldText->text(), std::to_string(gold + 50));
    EXPECT_FALSE(Shown(menu->GetGoldContainer));
    menu->GetGold();  // a second tap finds it taken
    EXPECT_EQ(Informations::TotalGold, gold + 50);
    // An advert is loaded again so that only the elapsed time decides the cases below.
    service->FillInterstitial();
    eng->RunFrame();

    struct Case {
        const char* name;
        int64_t seconds;
        bool shown;
    };
    const Case cases[] = {
        {"1:59 later", 119, false},
        {"2:00 later", 120, true},
        {"1 h 1 min later", 3660, true},
        {"the clock set back 2 minutes", -120, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both fields are put back for each case, otherwise a case that made the gift ready would
        // carry over into the next.
        Informations::GetGoldReady = false;
        Informations::GetGold_LastCollectedTime = taken;
        now = {taken.ticks + c.seconds * engine::DateTime::kTicksPerSecond, taken.kind};
        menu->UpdateGoldUI();
        EXPECT_EQ(Shown(menu->GetGoldContainer), c.shown);
    }
}

TEST_F(MenuTest, TheVideoOfferComesBackFiveMinutesAfterItsRewardAtAScreenSwitch) {
    LaunchReturning({});
    EXPECT_TRUE(Shown(menu->RewardedAdButton));
    RunGameSeconds(2.5);  // the first rewarded advert is asked for after 2 s
    auto ad = service->FillRewarded();
    eng->RunFrame();
    const int gold = Informations::TotalGold;
    menu->ShowRewardedAd();
    eng->RunFrame();
    ASSERT_NE(ad, nullptr);
    ad->Earn();
    eng->RunFrame();
    eng->RunFrame();
    EXPECT_EQ(Informations::TotalGold, gold + 150);
    EXPECT_FALSE(Shown(menu->RewardedAdButton));

    const engine::DateTime paid = Informations::RewardedAd_LastCollectedTime;
    // One second short of the five minutes, so even a real switch of screens leaves the offer
    // hidden.
    now = {paid.ticks + 299 * engine::DateTime::kTicksPerSecond, paid.kind};
    menu->SwitchMenuTo(1);
    EXPECT_FALSE(Shown(menu->RewardedAdButton));
    now = {paid.ticks + 300 * engine::DateTime::kTicksPerSecond, paid.kind};
    menu->SwitchMenuTo(1);  // the screen shown: not tested again
    EXPECT_FALSE(Shown(menu->RewardedAdButton));
    menu->SwitchMenuTo(2);
    EXPECT_TRUE(Shown(menu->RewardedAdButton));
}
