#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"

// Clock differences for the timed gold gifts, and a developer aid: the Z key logs how many
// seconds (the seconds component) have passed since this component started.
class TimeManager : public engine::Component {
  public:
    engine::DateTime startTime;

    // Each returns one component of the absolute difference of the two times, not its total:
    // 1 day, 3 h, 5 min and 30 s gives days 1, hours 3, minutes 5, seconds 30. The order of
    // the arguments and the kind tags do not matter.
    static int32_t GetSubSeconds(engine::DateTime startTimer, engine::DateTime endTimer);
    static int32_t GetSubMinutes(engine::DateTime startTimer, engine::DateTime endTimer);
    static int32_t GetSubHours(engine::DateTime startTimer, engine::DateTime endTimer);
    static int32_t GetSubDays(engine::DateTime startTimer, engine::DateTime endTimer);

    void Start() override;
    void Update() override;
};
