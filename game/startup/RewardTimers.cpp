#include "game/startup/RewardTimers.h"

#include "game/startup/TimeManager.h"

bool RewardTimers::MinutesApart(engine::DateTime last, engine::DateTime now, int minutes) {
    return TimeManager::GetSubDays(last, now) > 0 || TimeManager::GetSubHours(last, now) > 0 ||
           TimeManager::GetSubMinutes(last, now) >= minutes;
}
