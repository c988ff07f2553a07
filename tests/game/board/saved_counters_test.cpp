// Saved counters at the top of their range stay there when the game adds to them: a win at
// the last level number or with a full purse used to overflow into a negative number, and a
// negative level never starts again.
#include "game/core/user_data.h"
#include "support/board_harness.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(SavedCountersTest, AWinAtTheTopOfEveryCounterLeavesThemAtTheTop) {
    BoardHarness board;
    ASSERT_TRUE(board.Play(1, BoardHarness::Lot({BoardHarness::Car(7, 0, -3)})));
    UserData::SetCurrentLevel(INT_MAX);
    UserData::SetCoin(INT_MAX - 1);
    UserData::SetPlayCount(INT_MAX);
    UserData::SetToolBoster(0, INT_MAX);
    BoardSession& s = board.Session();
    s.TapVehicle(s.Vehicles()[0]);
    ASSERT_TRUE(s.RunUntil([&] { return !s.IsPlaying(); }, 10.0));
    s.StepSeconds(2.5);  // past the win sequence, where the level counter rises
    EXPECT_EQ(UserData::CurrentLevel(), INT_MAX);
    EXPECT_EQ(UserData::Coin(), INT_MAX);
    EXPECT_GE(UserData::PlayCount(), 0);
    EXPECT_EQ(UserData::GetToolBoster(0), INT_MAX);
}

}  // namespace
