/*
 * Supplies the local time, identifiers, random numbers and the quit flag, all kept in process-wide
 * state. Game randomness and identifiers draw from two separate generators, each behind its own
 * mutex. The clock override has no lock, so it must not be replaced while another thread reads the
 * time.
 */
#include "engine/core/Platform.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <random>

namespace engine {
namespace {
std::function<DateTime()>& ClockOverride() {
    static std::function<DateTime()> f;
    return f;
}
std::mt19937_64& Rng() {
    static std::mt19937_64 rng{std::random_device{}()};
    return rng;
}
std::mutex& RngMutex() {
    static std::mutex m;
    return m;
}
std::atomic<bool> gQuit{false};
}  // namespace

DateTime Clock::Now() {
    if (auto& f = ClockOverride()) return f();
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // Calendar parts stop at whole seconds, so the microseconds within the second are kept apart
    // and added below at ten ticks each.
    auto sub = duration_cast<microseconds>(now.time_since_epoch()).count() % 1'000'000;
    // The C library counts years from 1900 and months from 0, hence the two offsets.
    DateTime d = DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                     local.tm_hour, local.tm_min, local.tm_sec,
                                     DateTime::Kind::Local);
    d.ticks += sub * 10;
    return d;
}

void Clock::SetOverride(std::function<DateTime()> now) { ClockOverride() = std::move(now); }

std::string NewUuid() {
    // Drawn from its own OS-seeded generator so Random::Seed never makes identifiers repeat.
    static std::mt19937_64 idRng{std::random_device{}()};
    static std::mutex m;
    uint64_t hi, lo;
    {
        std::lock_guard lock(m);
        hi = idRng();
        lo = idRng();
    }
    // Clears the one hex digit that holds the version, then sets it to 4; the other bits stay
    // random.
    hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
    lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // RFC 4122 variant
    // 32 hex digits, 4 hyphens and the closing zero make 37.
    char buf[37];
    std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx",
                  static_cast<unsigned>(hi >> 32), static_cast<unsigned>((hi >> 16) & 0xFFFF),
                  static_cast<unsigned>(hi & 0xFFFF), static_cast<unsigned>(lo >> 48),
                  static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return buf;
}

void Random::Seed(uint64_t seed) {
    std::lock_guard lock(RngMutex());
    Rng().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns before the generator is touched, so it uses up no draw of a seeded
    // sequence.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::lock_guard lock(RngMutex());
    // Own mapping rather than std::uniform_int_distribution so seeded runs repeat across
    // standard libraries.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // The largest multiple of span that fits; draws from it upwards are thrown away, as they would
    // make the low remainders more likely. With span 6, UINT64_MAX % 6 is 3, so the top four
    // values are redrawn.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t v;
    do v = Rng()(); while (v >= limit);
    // Added in 64 bits because the offset alone can exceed an int when the range runs from
    // negative to positive.
    return static_cast<int>(minInclusive + static_cast<int64_t>(v % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    std::lock_guard lock(RngMutex());
    // Keeps the top 53 bits, as many as a double holds exactly, so u lies in 0..1 with 1 itself
    // excluded.
    double u = static_cast<double>(Rng()() >> 11) / static_cast<double>(1ull << 53);
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * u);
}

void Application::Quit() { gQuit = true; }
bool Application::QuitRequested() { return gQuit; }
void Application::ResetQuit() { gQuit = false; }

}  // namespace engine
