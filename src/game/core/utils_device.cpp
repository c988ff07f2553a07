#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"

namespace {
std::function<bool(int)> vibrator;
}

void Utils::SetVibrator(std::function<bool(int)> v) { vibrator = std::move(v); }

// A device without a motor (and a headless run, which has no vibrator) says so and goes on.
void Utils::Vibrate(int intensity) {
    if (UserData::IsVibrate())
        VibrateDevice(intensity);
}

void Utils::VibrateDevice(int milliseconds) {
    if (vibrator && vibrator(milliseconds))
        return;
    engine::Log::Info("Devices not supported vibration");
}

bool Utils::IsOverUI() { return engine::Input::PointerOverUI(); }
