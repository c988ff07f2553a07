#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"

// The device vibration service comes with the platform layer; until then a vibration is a log
// line, which is also what a device without a motor reports.
void Utils::Vibrate(int intensity) {
    if (!UserData::IsVibrate())
        return;
    engine::Log::Info("Vibrate {} ms", intensity);
}

bool Utils::IsOverUI() { return engine::Input::PointerOverUI(); }
