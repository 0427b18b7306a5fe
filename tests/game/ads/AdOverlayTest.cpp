/*
 * Steps an overlay through its states by hand, with no engine: a test queues items with the Show
 * calls, moves the clock with Tick and ends the item on screen with Close, Dismiss or Answer. The
 * callbacks write to locals of the test, and those records show what ran, how often and in which
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/AdOverlay.h"

using game::AdOverlay;
using Kind = AdOverlay::Kind;

TEST(AdOverlay, InterstitialClosesOnlyAfterItsCountdown) {
    AdOverlay o;
    int closed = 0;
    o.ShowInterstitial(3, [&] { ++closed; });
    EXPECT_EQ(o.kind(), Kind::Interstitial);
    EXPECT_FALSE(o.canClose());
    o.Close();
    o.Dismiss();
    EXPECT_TRUE(o.showing());
    // 3 - 2.9 leaves about 0.1, compared with a tolerance because of float rounding. The next tick
    // of 0.2 overshoots, so the countdown need not land exactly on zero.
    o.Tick(2.9f);
    EXPECT_NEAR(o.remaining(), 0.1f, 1e-5);
    o.Close();
    EXPECT_EQ(closed, 0);
    o.Tick(0.2f);
    EXPECT_TRUE(o.canClose());
    o.Close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(o.showing());
    o.Close();  // nothing left to close
    EXPECT_EQ(closed, 1);
}

TEST(AdOverlay, RewardedEarnsOnceAtTheEndAndNothingWhenClosedEarly) {
    struct Case {
        float watched;
        int earned;
    };
    for (Case c : {Case{0, 0}, Case{4.99f, 0}, Case{5, 1}, Case{60, 1}}) {
        AdOverlay o;
        std::vector<std::string> events;
        o.ShowRewarded(
            5, [&] { events.push_back("earned"); }, [&] { events.push_back("closed"); });
        EXPECT_TRUE(o.canClose());  // closing early is allowed, it just earns nothing
        // Steps are half a second with the last one cut short: 4.99 gives nine of 0.5 and one of
        // 0.49. For 60 the ticks run far past the end, and the reward must still come once.
        for (float t = 0; t < c.watched; t += 0.5f) o.Tick(std::min(0.5f, c.watched - t));
        o.Tick(0);  // a zero frame changes nothing
        EXPECT_EQ(o.rewardEarned(), c.earned == 1) << c.watched;
        o.Close();
        std::vector<std::string> expected;
        if (c.earned) expected.push_back("earned");
        expected.push_back("closed");
        EXPECT_EQ(events, expected) << c.watched;
    }
}

TEST(AdOverlay, ConsentIsAnsweredOrDismissedAndItemsWaitTheirTurn) {
    AdOverlay o;
    std::vector<std::string> events;
    o.ShowConsent([&](bool p) { events.push_back(p ? "yes" : "no"); },
                  [&] { events.push_back("dismissed"); });
    o.ShowInterstitial(1, [&] { events.push_back("interstitial closed"); });
    uint64_t first = o.serial();
    EXPECT_EQ(o.kind(), Kind::Consent);
    EXPECT_EQ(o.waiting(), 1);
    o.Tick(10);  // the form has no clock
    o.Close();   // nor a close button
    EXPECT_EQ(o.kind(), Kind::Consent);
    o.Answer(false);
    EXPECT_NE(o.serial(), first);
    // The interstitial's countdown starts when it comes on screen.
    EXPECT_EQ(o.kind(), Kind::Interstitial);
    EXPECT_FALSE(o.canClose());
    o.Answer(true);  // not a form: ignored
    // Uses up the one-second countdown. Dismiss then closes the interstitial, which it could not
    // do while the countdown ran.
    o.Tick(1);
    o.Dismiss();
    o.ShowConsent([&](bool p) { events.push_back(p ? "yes" : "no"); },
                  [&] { events.push_back("dismissed"); });
    o.Dismiss();
    EXPECT_EQ(events, (std::vector<std::string>{"no", "interstitial closed", "dismissed"}));
    EXPECT_FALSE(o.showing());
}

TEST(AdOverlay, ACallbackMayShowTheNextItem) {
    AdOverlay o;
    int shown = 0;
    // The callback queues a second item from inside Close, so the overlay must have let go of the
    // first item before calling out. The counter rises when the second one closes.
    o.ShowInterstitial(0, [&] { o.ShowInterstitial(0, [&] { ++shown; }); });
    o.Close();
    EXPECT_TRUE(o.showing());
    o.Close();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(o.showing());
}
