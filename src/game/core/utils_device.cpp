#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"

namespace {
std::function<bool(int)> vibrator;
}

void Utils::SetVibrator(std::function<bool(int)> v) { vibrator = std::move(v); }

// Headless runs and devices without a motor only log the vibration.
void Utils::Vibrate(int intensity) {
    if (!UserData::IsVibrate())
        return;
    if (vibrator && vibrator(intensity))
        return;
    engine::Log::Info("Vibrate {} ms", intensity);
}

bool Utils::IsOverUI() { return engine::Input::PointerOverUI(); }
