// A script's "vN" taps name the level's vehicles in their order at its start, as the level
// checker prints its winning orders: the order still wins after earlier cars have left.
#include "game/app/game_app.h"
#include "game/app/scripted_board.h"
#include "game/board/vehicle.h"

#include <gtest/gtest.h>

TEST(ScriptVehiclesTest, TheCheckersOrderByVehicleNumberWinsTheLevel) {
    GameOptions options;
    options.headless = true;
    options.level = 2;
    // The checker's order for level 2; each tap waits for the car before it to park.
    const int order[] = {1, 0, 2, 3, 4};
    int frame = 60;
    for (int n : order) {
        options.taps.push_back({frame, n, 0.0f, 0.0f});
        frame += 90;
    }
    ScriptedBoard board(options);
    ASSERT_TRUE(board.Start());
    std::vector<Vehicle*> atStart = board.Session().Vehicles();
    ASSERT_EQ(atStart.size(), 5u);
    while (board.Frame() < frame + 300)
        board.StepFrame();
    EXPECT_TRUE(board.Session().Vehicles().empty()) << "every car filled and left";
    EXPECT_EQ(board.Session().PassengersBoarded(), 20);
}
