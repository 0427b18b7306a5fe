/*
 * Checks how text becomes advert settings. Each Parse call returns whether the text was valid,
 * fills the error when it was not, and then leaves the setting as it was. ApplyEnvironment takes
 * the same kinds of text from environment variables, and a bad value there is logged without
 * stopping the others.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "game/ads/AdServiceSettings.h"

using game::AdOperation;
using game::AdServiceSettings;

namespace {
// The array is indexed by the operation's enum value. An entry is the number of failures still to
// come: 0 for none, kAlways for no limit.
int Fails(const AdServiceSettings& s, AdOperation op) {
    return s.failures[static_cast<int>(op)];
}
}  // namespace

TEST(AdServiceSettings, FillAndDelayAcceptFractionsPercentagesAndSeconds) {
    struct Case {
        const char* text;
        bool ok;
        double fill;
    };
    // Both ends of the range are valid, a percentage is divided by 100 and outer spaces are
    // ignored. "nan" needs its own row because every ordered comparison with NaN is false, so a
    // check for below 0 or above 1 would let it pass.
    const Case cases[] = {{"0", true, 0},     {"1", true, 1},      {"0.25", true, 0.25},
                          {"40%", true, 0.4}, {" 100% ", true, 1}, {"1.5", false, 0},
                          {"-0.1", false, 0}, {"abc", false, 0},   {"", false, 0},
                          {"nan", false, 0},  {"0.5x", false, 0},  {"101%", false, 0}};
    for (const Case& c : cases) {
        AdServiceSettings s;
        // No row uses 0.77, so a rejected text that still wrote a value would show.
        s.fillRate = 0.77;
        std::string error;
        EXPECT_EQ(s.ParseFill(c.text, error), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(s.fillRate, c.ok ? c.fill : 0.77) << c.text;
        EXPECT_EQ(error.empty(), c.ok) << c.text;
    }
    AdServiceSettings s;
    std::string error;
    EXPECT_TRUE(s.ParseDelay("0", error));
    EXPECT_DOUBLE_EQ(s.delaySeconds, 0);
    EXPECT_TRUE(s.ParseDelay("2.5", error));
    EXPECT_DOUBLE_EQ(s.delaySeconds, 2.5);
    EXPECT_FALSE(s.ParseDelay("-1", error));
    EXPECT_FALSE(s.ParseDelay("1e9", error));
    EXPECT_FALSE(s.ParseDelay("soon", error));
    EXPECT_NE(error.find("soon"), std::string::npos);
    EXPECT_DOUBLE_EQ(s.delaySeconds, 2.5);
}

TEST(AdServiceSettings, FailureListNamesOperationsGroupsAndCounts) {
    AdServiceSettings s;
    std::string error;
    // A number after the colon limits the failures, and a bare name means kAlways. "interstitial"
    // alone stands for the load, not the show.
    ASSERT_TRUE(s.ParseFailures("interstitial:2, rewarded-show", error)) << error;
    EXPECT_EQ(Fails(s, AdOperation::InterstitialLoad), 2);
    EXPECT_EQ(Fails(s, AdOperation::RewardedShow), AdServiceSettings::kAlways);
    EXPECT_EQ(Fails(s, AdOperation::RewardedLoad), 0);
    EXPECT_EQ(Fails(s, AdOperation::ConsentInfo), 0);

    ASSERT_TRUE(s.ParseFailures("show", error));
    EXPECT_EQ(Fails(s, AdOperation::InterstitialShow), AdServiceSettings::kAlways);
    EXPECT_EQ(Fails(s, AdOperation::RewardedShow), AdServiceSettings::kAlways);
    EXPECT_EQ(Fails(s, AdOperation::InterstitialLoad), 0);  // a new list replaces the old

    // Entries apply from left to right: "all:1" sets every operation to 1, "none" puts them back
    // to 0, and "consent-form" then sets its own entry to -1, the value of kAlways.
    ASSERT_TRUE(s.ParseFailures("all:1,none,consent-form", error));
    for (int i = 0; i < game::kAdOperationCount; ++i)
        EXPECT_EQ(s.failures[i], i == static_cast<int>(AdOperation::ConsentForm) ? -1 : 0);

    for (const char* bad : {"interstitals", "interstitial:0", "rewarded:x", "load:1.5"}) {
        // The whole array is compared with this copy, so a rejected entry may not change any
        // operation.
        AdServiceSettings before = s;
        EXPECT_FALSE(s.ParseFailures(bad, error)) << bad;
        EXPECT_EQ(s.failures, before.failures) << bad;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(s.ParseFailures("bogus", error));
    EXPECT_NE(error.find("\"bogus\""), std::string::npos) << error;
}

TEST(AdServiceSettings, EnvironmentSetsWhatIsValidAndLogsTheRest) {
    setenv("NEON_VOLLEY_ADS_FILL", "50%", 1);
    setenv("NEON_VOLLEY_ADS_DELAY", "later", 1);
    setenv("NEON_VOLLEY_ADS_FAIL", "rewarded", 1);
    engine::LogCapture log;
    AdServiceSettings s;
    s.ApplyEnvironment();
    // The variables belong to the whole process and would otherwise reach later tests.
    unsetenv("NEON_VOLLEY_ADS_FILL");
    unsetenv("NEON_VOLLEY_ADS_DELAY");
    unsetenv("NEON_VOLLEY_ADS_FAIL");
    EXPECT_DOUBLE_EQ(s.fillRate, 0.5);
    EXPECT_DOUBLE_EQ(s.delaySeconds, AdServiceSettings{}.delaySeconds);
    EXPECT_EQ(Fails(s, AdOperation::RewardedLoad), AdServiceSettings::kAlways);
    EXPECT_TRUE(log.Contains("NEON_VOLLEY_ADS_DELAY", engine::LogLevel::Error));
}
