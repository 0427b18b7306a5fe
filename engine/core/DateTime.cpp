/*
 * Converts between calendar fields and ticks by way of a day count. Both directions work in
 * 400-year eras of 146097 days, with years that start in March.
 */
#include "engine/core/DateTime.h"

#include <cstdio>

namespace engine {
namespace {
// Days from 0001-01-01 for a civil date (Howard Hinnant's algorithm, shifted epoch).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as months 10 and 11 of the previous year, which puts the leap day
    // last. 0001-01-01 becomes year 0, doy 306, and 306 - 719468 + 719162 gives day 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t daysFrom1970 = era * 146097 + static_cast<int64_t>(doe) - 719468;
    return daysFrom1970 + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

void CivilFromDays(int64_t days, int& y, int& m, int& d) {
    int64_t z = days - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing. The era's last day, 146096, gives (146096 - 100 + 4
    // - 1) / 365 = 399, where a plain division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}
}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             Kind kind) {
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // Fields are not range-checked, they simply add up: hour 24 becomes midnight of the next day.
    int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
    return {secs * kTicksPerSecond, kind};
}

DateTime::Parts DateTime::ToParts() const {
    Parts p{};
    int64_t days = ticks / kTicksPerDay;
    int64_t rem = ticks % kTicksPerDay;
    CivilFromDays(days, p.year, p.month, p.day);
    int64_t secs = rem / kTicksPerSecond;
    p.subTicks = rem % kTicksPerSecond;
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>(secs / 60 % 60);
    p.second = static_cast<int>(secs % 60);
    p.millisecond = static_cast<int>(p.subTicks / 10'000);
    return p;
}

std::string DateTime::ToIso() const {
    Parts p = ToParts();
    char buf[40];
    // Seven digits hold a full second of 100 ns ticks, so 1,500,000 prints as .1500000.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", p.year, p.month, p.day,
                  p.hour, p.minute, p.second, static_cast<long long>(p.subTicks));
    return buf;
}

}  // namespace engine
