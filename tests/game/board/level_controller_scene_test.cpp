// The layout's booster rules on the real board: SORT rebuilds the queue around the parked
// vehicles, SHUFFLE rotates colors among the unsent ones.
#include "game/board/boarding_slot.h"
#include "game/board/game_controller.h"
#include "game/board/level_controller.h"
#include "game/board/passenger.h"
#include "game/board/queue_controller.h"
#include "game/board/vehicle.h"
#include "support/board_harness.h"

#include <gtest/gtest.h>

namespace {

using H = BoardHarness;

std::vector<int> ShownColors(QueueController* queue) {
    std::vector<int> out;
    for (Passenger* p : queue->WaitingPassengers())
        out.push_back(p->ColorId());
    for (int c : queue->QueueWaitingData())
        out.push_back(c);
    return out;
}

TEST(LevelControllerSceneTest, SortPutsTheParkedVehiclesNeedsFirst) {
    BoardHarness board;
    // Passengers in vehicle order: 0 0 0 0 1 1 1 1 2 2 2 2.
    ASSERT_TRUE(board.Play(1, H::Lot({H::Car(0, -3, -3), H::Car(1, 0, -3), H::Car(2, 3, -3)})));
    Vehicle* last = board->Vehicles()[2];
    board->TapVehicle(last);
    ASSERT_TRUE(board->RunUntil([&] { return last->GetBoardingSlot()->IsReady(); }, 5.0));
    EXPECT_TRUE(last->ListPassenger().empty());  // the head wants color 0

    QueueController* queue = board->Queue();
    queue->OnSortData();
    ASSERT_TRUE(board->RunUntil([&] { return !queue->IsSorting(); }, 5.0));
    // The parked car's four come first, then the lot's cars in list order; and it boards at
    // once when the sort ends.
    ASSERT_TRUE(board->RunUntil([&] { return last->IsDispatched(); }, 5.0));
    EXPECT_EQ(ShownColors(queue), (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(board->Level()->TotalPerson(), 12);
}

TEST(LevelControllerSceneTest, ShuffleRotatesOnlyTheVehiclesStillOnTheLot) {
    BoardHarness board;
    ASSERT_TRUE(board.Play(1, H::Lot({H::Car(0, -4, -3), H::Car(1, -2, -3), H::Car(2, 0, -3),
                                      H::Car(3, 2, -3), H::Car(5, 4, -3, 6)})));
    std::vector<Vehicle*> cars = board->Vehicles();
    board->TapVehicle(cars[1]);
    ASSERT_NE(cars[1]->GetBoardingSlot(), nullptr);
    const std::vector<int> before = ShownColors(board->Queue());
    board->Level()->ShuffleVehicles();
    const int expected[] = {2, 1, 3, 0, 5};
    for (size_t i = 0; i < cars.size(); ++i)
        EXPECT_EQ(cars[i]->ColorId(), expected[i]) << i;
    // The colors cycle for a moment, then every car shows its new color and takes taps again.
    EXPECT_FALSE(cars[0]->Interactable());
    board->StepSeconds(1.2);
    EXPECT_TRUE(cars[0]->Interactable());
    EXPECT_EQ(ShownColors(board->Queue()), before);
}

}  // namespace
