// Utils::Vibrate: the one gate for the motor, honouring the vibration setting.
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Runs with a fresh in-memory store, where vibration is on by default, and collects log lines of
// every level so that a test can also prove silence.
class VibrateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::PreferenceStore::SetCurrent(engine::PreferenceStore::OpenInMemory());
        listener = engine::Log::AddListener(
            [this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        // The log listener and the vibrator set by a test both capture this fixture, so both must
        // be removed before it is destroyed.
        engine::Log::RemoveListener(listener);
        Utils::SetVibrator(nullptr);
        engine::PreferenceStore::SetCurrent(nullptr);
    }
    int listener = -1;
    std::vector<std::string> lines;
    std::vector<int> asked;
};
}  // namespace

TEST_F(VibrateTest, AsksTheMotorForTheLengthWhenVibrationIsOn) {
    Utils::SetVibrator([this](int ms) {
        asked.push_back(ms);
        // True reports that the motor ran, so no message is logged.
        return true;
    });
    Utils::Vibrate(100);
    Utils::Vibrate(20);
    EXPECT_EQ(asked, (std::vector<int>{100, 20}));
    EXPECT_TRUE(lines.empty());
    UserData::SetIsVibrate(false);
    Utils::Vibrate(50);
    // Still two requests: with the setting off, the vibrator is not called.
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(VibrateTest, ADeviceWithoutAMotorSaysSoAndGoesOn) {
    Utils::SetVibrator([this](int ms) {
        asked.push_back(ms);
        return false;
    });
    Utils::Vibrate(100);
    EXPECT_EQ(asked, (std::vector<int>{100}));
    EXPECT_EQ(lines, (std::vector<std::string>{"Devices not supported vibration"}));
    // Having no vibrator at all is reported just like one that returns false, hence a second line.
    Utils::SetVibrator(nullptr);
    Utils::Vibrate(100);
    EXPECT_EQ(lines.size(), 2u);
    UserData::SetIsVibrate(false);
    Utils::Vibrate(100);
    EXPECT_EQ(lines.size(), 2u) << "vibration off: nothing asked, nothing said";
}
