/*
 * Checks the four GetSub functions of TimeManager against a table of date pairs, then runs the
 * component in the engine to see what the Z key logs. The table test needs no engine. The
 * component test replaces the clock before the first frame, because startTime is expected to hold
 * the replaced time once that frame has run.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "game/startup/TimeManager.h"
#include "tests/engine/EngineFixture.h"

using engine::DateTime;

namespace {
DateTime At(int y, int mo, int d, int h, int mi, int s, DateTime::Kind k = DateTime::Kind::Local) {
    return DateTime::FromParts(y, mo, d, h, mi, s, k);
}
}  // namespace

// The results are the parts of one duration, not totals: 61 minutes gives 1 minute and 1 hour,
// with 0 seconds and 0 days.
TEST(TimeManager, ClockDifferencesAreComponentsOfTheAbsoluteDifference) {
    struct Case {
        const char* name;
        DateTime a, b;
        int seconds, minutes, hours, days;
    };
    const DateTime ten = At(2026, 5, 4, 10, 0, 0);
    const Case cases[] = {
        {"same time", ten, ten, 0, 0, 0, 0},
        {"1 h 5 min 30 s", ten, At(2026, 5, 4, 11, 5, 30), 30, 5, 1, 0},
        {"61 min", ten, At(2026, 5, 4, 11, 1, 0), 0, 1, 1, 0},
        {"1 d 3 h 5 min 30 s", ten, At(2026, 5, 5, 13, 5, 30), 30, 5, 3, 1},
        {"just under 2 min", ten, At(2026, 5, 4, 10, 1, 59), 59, 1, 0, 0},
        {"exactly 2 min", ten, At(2026, 5, 4, 10, 2, 0), 0, 2, 0, 0},
        {"23:59:59", ten, At(2026, 5, 5, 9, 59, 59), 59, 59, 23, 0},
        {"across a year end", At(2025, 12, 31, 23, 59, 0), At(2026, 1, 1, 0, 1, 30), 30, 2, 0, 0},
        {"kinds ignored", At(2026, 5, 4, 10, 0, 0, DateTime::Kind::Unspecified),
         At(2026, 5, 4, 10, 0, 45, DateTime::Kind::Utc), 45, 0, 0, 0},
        {"from never", DateTime{}, At(1, 1, 3, 4, 5, 6), 6, 5, 4, 2},
        {"whole range", DateTime{}, DateTime{DateTime::kMaxTicks, DateTime::Kind::Local}, 59, 59,
         23, 3652058},
    };
    for (const Case& c : cases) {
        // Each pair runs in both orders, so the sign of the difference must not reach the result.
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (swapped ? " (swapped)" : ""));
            DateTime s = swapped ? c.b : c.a, e = swapped ? c.a : c.b;
            EXPECT_EQ(TimeManager::GetSubSeconds(s, e), c.seconds);
            EXPECT_EQ(TimeManager::GetSubMinutes(s, e), c.minutes);
            EXPECT_EQ(TimeManager::GetSubHours(s, e), c.hours);
            EXPECT_EQ(TimeManager::GetSubDays(s, e), c.days);
        }
    }
}

TEST_F(EngineTest, TimeManagerLogsTheSecondsSinceItStartedOnTheZKey) {
    DateTime now = At(2026, 5, 4, 10, 0, 0);
    // The lambda reads now by reference, so assigning to now moves the clock without setting a new
    // override.
    engine::Clock::SetOverride([&] { return now; });
    auto* tm = engine::GameObject::Create("Clock")->AddComponent<TimeManager>();
    eng->RunFrame();
    EXPECT_EQ(tm->startTime, now);
    now = At(2026, 5, 4, 10, 1, 17);  // the seconds component only: 17
    engine::LogCapture log;
    eng->RunFrame();
    // A frame without the key logs nothing, so the single entry below comes from the key press.
    EXPECT_TRUE(log.entries().empty());
    engine::Input::InjectKeyDown(engine::Key::Z);
    eng->RunFrame();
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(log.entries()[0].message, "17");
    // The override refers to the local now, which is gone once the test returns.
    engine::Clock::SetOverride({});
}
