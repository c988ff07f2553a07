/*
 * Counts play time in a routine and reports it as one analytics event at the end of a level.
 */
#include "game/services/event_time_level.h"

#include "game/services/sdk_manager.h"

#include <cmath>

void EventTimeLevel::InitTime() {
    // A counter still running would add its steps to the new one's.
    StopRoutine(_timeCount);
    timeEndLevel = 0.0f;
    _timeCount = StartRoutine(Count());
}

engine::Routine EventTimeLevel::Count() {
    for (;;) {
        co_await engine::Wait(2.0);
        timeEndLevel += 0.2f;
    }
}

void EventTimeLevel::PushAnalyticsEvent(const std::string& name) {
    StopRoutine(_timeCount);
    // Tens of seconds to the nearest whole, back to seconds.
    const double value = std::round(timeEndLevel) * 10.0;
    // The test sees the rounded value: 34 s becomes 30 and is not sent, 36 s becomes 40 and is.
    if (value >= 40.0)
        QuillfenSDK::SDKManager::LogAnalyticsEvent(name, {{"time", value}});
}
