// The tap tutorial on the gameplay scene: the masked first step, the pointer afterwards, and a
// level without it.
#include "game/board/tutorial.h"
#include "engine/object/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "game/board/boarding_slot.h"
#include "game/board/game_controller.h"
#include "game/board/vehicle.h"
#include "game/core/game_layers.h"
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
