/*
 * Splits the absolute difference of two times into seconds, minutes, hours and days by
 * whole-number division of ticks. Each getter drops what is smaller than its unit, and the modulo
 * drops what the next larger unit holds; days have no larger unit here and stay a total.
 */
#include "game/startup/TimeManager.h"

#include <string>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"

namespace {
constexpr int64_t kTicksPerSecond = engine::DateTime::kTicksPerSecond;

// Ticks lie in 0..kMaxTicks, so the difference never overflows.
int64_t Difference(engine::DateTime a, engine::DateTime b) {
    int64_t d = a.ticks - b.ticks;
    return d < 0 ? -d : d;
}
}  // namespace

int32_t TimeManager::GetSubSeconds(engine::DateTime startTimer, engine::DateTime endTimer) {
    return static_cast<int32_t>(Difference(startTimer, endTimer) / kTicksPerSecond % 60);
}

int32_t TimeManager::GetSubMinutes(engine::DateTime startTimer, engine::DateTime endTimer) {
    // A difference of 3,725 s is 62 whole minutes, and 62 % 60 gives 2; the full hour shows only
    // in GetSubHours.
    return static_cast<int32_t>(Difference(startTimer, endTimer) / (60 * kTicksPerSecond) % 60);
}

int32_t TimeManager::GetSubHours(engine::DateTime startTimer, engine::DateTime endTimer) {
    return static_cast<int32_t>(Difference(startTimer, endTimer) / (3600 * kTicksPerSecond) % 24);
}

int32_t TimeManager::GetSubDays(engine::DateTime startTimer, engine::DateTime endTimer) {
    // At most 3 652 058 days between any two date-times: fits.
    return static_cast<int32_t>(Difference(startTimer, endTimer) / engine::DateTime::kTicksPerDay);
}

void TimeManager::Start() {
    startTime = engine::Clock::Now();
}

void TimeManager::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Z))
        engine::Log::Info(std::to_string(GetSubSeconds(startTime, engine::Clock::Now())));
}
