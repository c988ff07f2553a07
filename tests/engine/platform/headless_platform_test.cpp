/*
 * Steps a platform with no window one frame at a time and checks what reaches the static Input
 * state, the world's screen size, the clock and the vibration record. Pointer events and quit
 * requests are queued first and show up at the next PumpEvents, so the tests queue, pump, then
 * read. Input outlives any single test, which is why the fixture resets it on both sides.
 */
#include "engine/platform/headless_platform.h"

#include "engine/core/world.h"
#include "engine/platform/input.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
class HeadlessPlatformTest : public ::testing::Test {
  protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    // Declared before the platform, so it is built first and destroyed last. No test hands it
    // over, yet a pump changes its size.
    World world;
    HeadlessPlatform platform;
};
}  // namespace

TEST_F(HeadlessPlatformTest, QueuedPressAndReleaseArriveAtTheNextPumpAndLastOneFrame) {
    platform.QueuePress({10, 20});
    EXPECT_FALSE(Input::PointerDown()) << "nothing arrives before the pump";
    ASSERT_TRUE(platform.PumpEvents());
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(10, 20));

    platform.QueueMove({30, 40});
    platform.PumpEvents();
    EXPECT_FALSE(Input::PointerDown()) << "the press edge ends with its frame";
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(30, 40));

    platform.QueueRelease({31, 41});
    platform.PumpEvents();
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_FALSE(Input::PointerHeld());
    // A pump with nothing queued still starts a new frame, which clears the release edge.
    platform.PumpEvents();
    EXPECT_FALSE(Input::PointerUp());
}

TEST_F(HeadlessPlatformTest, TapWithinOneFrameShowsBothEdges) {
    platform.QueuePress({5, 5});
    platform.QueueRelease({5, 5});
    platform.PumpEvents();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(HeadlessPlatformTest, PumpKeepsTheWorldScreenAtTheDrawableSize) {
    // Differs from the expected 540 by 960, so the checks pass only if the pump overwrites it.
    world.SetScreenSize(100, 100);
    platform.PumpEvents();
    EXPECT_EQ(world.ScreenWidth(), 540);
    EXPECT_EQ(world.ScreenHeight(), 960);
    platform.SetDrawableSize({768, 1024});
    platform.PumpEvents();
    EXPECT_EQ(world.ScreenWidth(), 768);
    EXPECT_EQ(world.ScreenHeight(), 1024);
}

TEST_F(HeadlessPlatformTest, QuitEndsTheLoop) {
    EXPECT_TRUE(platform.PumpEvents());
    platform.RequestQuit();
    EXPECT_FALSE(platform.PumpEvents());
}

TEST_F(HeadlessPlatformTest, TimeMovesOnlyWhenAdvanced) {
    EXPECT_EQ(platform.Now(), 0.0);
    platform.Advance(0.25);
    // A negative step is ignored: the clock stays at 0.25 instead of falling to -0.75.
    platform.Advance(-1.0);
    EXPECT_DOUBLE_EQ(platform.Now(), 0.25);
}

TEST_F(HeadlessPlatformTest, VibrationFailsWithoutHapticsAndIsRecordedWithThem) {
    EXPECT_FALSE(platform.Vibrate(100));
    EXPECT_TRUE(platform.Vibrations().empty());
    platform.SetHasHaptics(true);
    EXPECT_TRUE(platform.Vibrate(100));
    EXPECT_TRUE(platform.Vibrate(20));
    EXPECT_EQ(platform.Vibrations(), (std::vector<int>{100, 20}));
}
