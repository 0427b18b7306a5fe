/*
 * Drives the daily reward calendar through real menu starts under a clock the test sets. Each
 * launch builds a new engine over the same data folder, so what survives between launches has come
 * through the save. The tests cover how the day counter advances, which entries can be collected,
 * and that a reward is paid once.
 */
#include <vector>

#include "engine/ui/Button.h"
#include "game/menu/DailyLoginScript.h"
#include "game/state/DailyLogin.h"
#include "tests/game/menu/MenuFixture.h"

namespace {
enum class Look { Locked, Collectable, Collected };
// Reads an entry's state from four objects that must agree; a mixed set fails the test instead of
// passing as the nearest state.
Look LookOf(const game::DailyLoginScript& v) {
    const bool locked = v.lockedGO->activeSelf(), lockIcon = v.iconLocked->activeSelf();
    const bool done = v.iconCompleted->activeSelf(), taken = v.iconCollected->activeSelf();
    if (locked && lockIcon && !done && !taken) return Look::Locked;
    if (!locked && !lockIcon && done && !taken) return Look::Collectable;
    if (locked && !lockIcon && !done && taken) return Look::Collected;
    ADD_FAILURE() << "an entry in no known state";
    return Look::Locked;
}
}  // namespace

// The counter moves once per new date, whatever the gap; a new game's "never" is no date at
// all, so 1 January counts, and so does the same day a year later.
TEST_F(MenuTest, TheCalendarAdvancesOncePerNewDate) {
    struct Visit {
        const char* name;
        engine::DateTime when;
        int day;
    };
    // The order matters, as each visit builds on the counter left by the one before. Going back
    // from 9 to 8 January is still a different date, so 4 becomes 5.
    const Visit visits[] = {
        {"first start, on 1 January", At(2027, 1, 1, 8), 1},
        {"later the same date", At(2027, 1, 1, 23, 59), 1},
        {"the next date", At(2027, 1, 2, 0, 1), 2},
        {"a week later", At(2027, 1, 9), 3},
        {"a year later, same month and day", At(2028, 1, 9), 4},
        {"the clock set back a day", At(2028, 1, 8), 5},
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.name);
        now = v.when;
        Launch([] { Informations::PlayedALevel = true; });
        EXPECT_EQ(Informations::DailyLoginCurrentDay, v.day);
        EXPECT_TRUE(menu->Notify_DailyLogin);
    }
}

TEST_F(MenuTest, ReachedEntriesAreCollectableInAnyOrderAndPayOnceAcrossARestart) {
    LaunchReturning([] { Informations::DailyLoginCurrentDay = 4; });
    // Day 5 arrives with this start (a new date since the first run's "never").
    EXPECT_EQ(Informations::DailyLoginCurrentDay, 5);
    auto& views = menu->dailyLoginManager->spawnedDailyLoginScs;
    ASSERT_EQ(views.size(), 30u);
    // Entry i stands for day i + 1, so with the counter at 5 the indices 0 to 4 are open.
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(LookOf(*views[i]), i < 5 ? Look::Collectable : Look::Locked);

    menu->OpenCloseDailyLogin(true);
    eng->RunFrame();
    const int gold = Informations::TotalGold;
    views[5]->CollectTheReward();  // day 6: not reached
    EXPECT_EQ(Informations::TotalGold, gold);
    Click(&views[2]->button->gameObject());  // day 3 pays 120
    EXPECT_EQ(Informations::TotalGold, gold + 120);
    EXPECT_EQ(LookOf(*views[2]), Look::Collected);
    EXPECT_TRUE(On(views[2]->collectedAnimGO));
    EXPECT_GT(menu->AudioSourceExtra->oneShotsPlaying(), 0);
    // A direct call goes past the button, so the entry itself must refuse a second payment.
    views[2]->CollectTheReward();
    EXPECT_EQ(Informations::TotalGold, gold + 120);
    EXPECT_TRUE(menu->Notify_DailyLogin);  // days 1, 2, 4, 5 still wait

    Launch([] { Informations::PlayedALevel = true; });
    EXPECT_EQ(Informations::TotalGold, gold + 120);
    // Launch destroyed the previous engine, so the entries are fetched anew; the earlier reference
    // must not be used from here on.
    auto& again = menu->dailyLoginManager->spawnedDailyLoginScs;
    EXPECT_EQ(LookOf(*again[2]), Look::Collected);
    again[2]->CollectTheReward();
    EXPECT_EQ(Informations::TotalGold, gold + 120);
    for (int day : {0, 1, 3, 4}) again[day]->CollectTheReward();
    // Indices 0, 1, 3 and 4 pay 100, 110, 130 and 140, which is 480 on top of the 120 already
    // held.
    EXPECT_EQ(Informations::TotalGold, gold + 120 + 100 + 110 + 130 + 140);
    EXPECT_FALSE(menu->Notify_DailyLogin);
    EXPECT_FALSE(Shown(menu->NotifyDailyGO1));
}

TEST_F(MenuTest, OpeningTheCalendarAfterMidnightAdvancesIt) {
    now = At(2026, 6, 1, 23, 59);
    LaunchReturning({});
    EXPECT_EQ(Informations::DailyLoginCurrentDay, 1);
    // The clock passes midnight with no new launch, so opening the calendar has to do the date
    // check itself.
    now = At(2026, 6, 2, 0, 1);
    menu->OpenCloseDailyLogin(true);
    EXPECT_EQ(Informations::DailyLoginCurrentDay, 2);
    EXPECT_EQ(LookOf(*menu->dailyLoginManager->spawnedDailyLoginScs[1]), Look::Collectable);
}
