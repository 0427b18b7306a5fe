#pragma once
#include <cstdint>
#include <string>

namespace engine {

// A wall-clock date and time as 100 ns ticks since 0001-01-01 00:00:00, with a kind tag.
// The zero value stands for "never".
struct DateTime {
    enum class Kind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

    int64_t ticks = 0;
    Kind kind = Kind::Unspecified;

    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    // Civil date/time to ticks (proleptic Gregorian). Month 1..12, day 1..31.
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, Kind kind = Kind::Unspecified);

    struct Parts {
        int year, month, day, hour, minute, second, millisecond;
        int64_t subTicks;  // ticks within the second
    };
    Parts ToParts() const;

    int Year() const { return ToParts().year; }
    int Month() const { return ToParts().month; }
    int Day() const { return ToParts().day; }
    DateTime Date() const { return {ticks - ticks % kTicksPerDay, kind}; }

    // "2026-12-23T08:15:00.0000000" (no zone suffix).
    std::string ToIso() const;

    constexpr bool operator==(const DateTime& o) const = default;
    constexpr auto operator<=>(const DateTime& o) const { return ticks <=> o.ticks; }

    // The 64-bit form used by binary serializers: ticks in the low 62 bits, kind in the top 2.
    uint64_t ToBinaryRaw() const {
        return (static_cast<uint64_t>(kind) << 62) | (static_cast<uint64_t>(ticks) & ((1ull << 62) - 1));
    }
    static DateTime FromBinaryRaw(uint64_t raw) {
        return {static_cast<int64_t>(raw & ((1ull << 62) - 1)), static_cast<Kind>(raw >> 62)};
    }
};

}  // namespace engine
