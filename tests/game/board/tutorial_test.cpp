// The tap tutorial on the gameplay scene: the masked first step, the pointer afterwards, and a
// level without it.
#include "game/board/tutorial.h"
#include "engine/object/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "game/board/boarding_slot.h"
#include "game/board/game_controller.h"
#include "game/board/level_controller.h"
#include "game/board/passenger.h"
#include "game/board/queue_controller.h"
#include "game/board/vehicle.h"
#include "game/core/game_layers.h"
#include "game/ui/board_canvas.h"
#include "support/board_harness.h"

#include <gtest/gtest.h>

namespace {

using H = BoardHarness;

engine::GameObject* TutorialObject(BoardSession& s) {
    Tutorial* t = s.World().FindObjectOfType<Tutorial>(true);
    return t ? t->GameObject() : nullptr;
}

TEST(TutorialTest, OnlyTheSpotlightedVehicleTakesATapWhileMasked) {
    BoardHarness board;
    ASSERT_TRUE(board.Play(1, H::Lot({H::Car(0, -3, -3), H::Car(1, 3, -3)}, {0, 0}, true)));
    BoardSession& s = board.Session();
    Vehicle* first = s.Vehicles()[0];
    Vehicle* second = s.Vehicles()[1];
    Tutorial* tutorial = s.World().FindObjectOfType<Tutorial>(true);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->GameObject()->ActiveSelf());
    EXPECT_TRUE(tutorial->Mask()->ActiveSelf());
    EXPECT_TRUE(tutorial->Content()->ActiveSelf());
    EXPECT_EQ(s.Game()->HighlightedTarget(), first);
    // What the board canvas pins over the board darkens with the mask.
    ASSERT_NE(BoardCanvas::Instance(), nullptr);
    EXPECT_TRUE(BoardCanvas::Instance()->Masked());
    // Only the body moves to the highlight layer; the root keeps the tap layer.
    EXPECT_EQ(first->Model()->GameObject()->Layer(), GameLayers::HIGHLIGHT);
    EXPECT_EQ(first->GameObject()->Layer(), GameLayers::VEHICLE);

    s.TapVehicle(second);
    EXPECT_EQ(second->GetBoardingSlot(), nullptr);
    EXPECT_TRUE(tutorial->Mask()->ActiveSelf());

    // The spotlighted vehicle is still hit by the tap ray.
    s.TapVehicle(first);
    EXPECT_NE(first->GetBoardingSlot(), nullptr);
    EXPECT_FALSE(tutorial->GameObject()->ActiveSelf());
    EXPECT_EQ(s.Game()->HighlightedTarget(), nullptr);
    EXPECT_FALSE(BoardCanvas::Instance()->Masked());
    EXPECT_EQ(first->Model()->GameObject()->Layer(), GameLayers::VEHICLE_BODY);

    // Once it parks, the pointer (without mask) shows the next vehicle to send.
    ASSERT_TRUE(s.RunUntil([&] { return first->GetBoardingSlot()->IsReady(); }, 5.0));
    EXPECT_TRUE(tutorial->GameObject()->ActiveSelf());
    EXPECT_FALSE(tutorial->Mask()->ActiveSelf());
    EXPECT_FALSE(tutorial->Content()->ActiveSelf());
    const glm::vec3 at = tutorial->Transform().Position();
    EXPECT_LT(glm::length(at - second->Transform().Position()), 1e-4f);
    s.TapVehicle(second);
    EXPECT_NE(second->GetBoardingSlot(), nullptr);
}

// The colour line comes once: with the pointer after the first parking, gone with the next tap,
// and not again after later parkings.
TEST(TutorialTest, TheColourLineShowsOnceWhenTheFirstCarHasParked) {
    BoardHarness board;
    ASSERT_TRUE(board.Play(
        1, H::Lot({H::Car(0, -3, -3), H::Car(1, 3, -3), H::Car(2, 0, -9)}, {0, 0}, true)));
    BoardSession& s = board.Session();
    std::vector<Vehicle*> cars = s.Vehicles();
    Tutorial* tutorial = s.World().FindObjectOfType<Tutorial>(true);
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(tutorial->Note(), nullptr);
    EXPECT_FALSE(tutorial->Note()->ActiveSelf());

    s.TapVehicle(cars[0]);
    ASSERT_TRUE(s.RunUntil([&] { return cars[0]->GetBoardingSlot()->IsReady(); }, 5.0));
    EXPECT_TRUE(tutorial->Note()->ActiveInHierarchy());

    s.TapVehicle(cars[1]);
    EXPECT_FALSE(tutorial->Note()->ActiveInHierarchy());
    ASSERT_TRUE(s.RunUntil([&] { return cars[1]->GetBoardingSlot()->IsReady(); }, 5.0));
    EXPECT_TRUE(tutorial->GameObject()->ActiveSelf());
    EXPECT_FALSE(tutorial->Note()->ActiveInHierarchy());
}

// The first level teaches by what happens: the spotlighted car's own colour heads the queue, so
// passengers board at its first tap and fill it, and the car the pointer shows next is the
// colour that then heads the queue.
TEST(TutorialTest, TheFirstLevelsSpotlightedCarFillsAtItsFirstTap) {
    BoardSession s;
    ASSERT_TRUE(s.LoadLevel(1));
    ASSERT_TRUE(s.Level()->EnableTutorial());
    std::vector<Vehicle*> cars = s.Vehicles();
    ASSERT_GE(cars.size(), 2u);
    Vehicle* first = s.Game()->HighlightedTarget();
    ASSERT_EQ(first, cars[0]);
    // The whole line, head first: the people standing, then those still to come.
    std::vector<int> order;
    for (Passenger* p : s.Queue()->WaitingPassengers())
        order.push_back(p->ColorId());
    for (int color : s.Queue()->QueueWaitingData())
        order.push_back(color);
    ASSERT_GE(static_cast<int>(order.size()), first->TotalSeats());
    for (int seat = 0; seat < first->TotalSeats(); ++seat)
        EXPECT_EQ(order[seat], first->ColorId()) << "passenger " << seat;
    EXPECT_EQ(order[first->TotalSeats()], cars[1]->ColorId());

    s.TapVehicle(first);
    ASSERT_TRUE(s.RunUntil([&] { return s.PassengersBoarded() == first->TotalSeats(); }, 10.0));
}

TEST(TutorialTest, ALevelWithoutTheFlagNeverShowsTheTutorial) {
    BoardHarness board;
    ASSERT_TRUE(board.Play(1, H::Lot({H::Car(0, -3, -3), H::Car(1, 3, -3)})));
    BoardSession& s = board.Session();
    engine::GameObject* tutorial = TutorialObject(s);
    ASSERT_NE(tutorial, nullptr);
    bool everShown = tutorial->ActiveSelf();
    for (Vehicle* v : s.Vehicles()) {
        s.TapVehicle(v);
        for (int i = 0; i < 60; ++i) {
            s.Step();
            everShown = everShown || tutorial->ActiveSelf();
        }
    }
    EXPECT_FALSE(everShown);
    EXPECT_EQ(s.Game()->HighlightedTarget(), nullptr);
}

}  // namespace
