// The vehicles and slots on the real gameplay scene: taps go through the camera ray, the game
// controller hands out slots and runs the boarding chain.
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/input.h"
#include "engine/render/particle_system.h"
#include "game/board/boarding_slot.h"
#include "game/board/game_controller.h"
#include "game/board/key.h"
#include "game/board/level_controller.h"
#include "game/board/tunnel.h"
#include "game/board/vehicle.h"
#include "game/board/world_space_button.h"
#include "game/ui/ui_manager.h"
#include "support/board_harness.h"
#include "support/view_buttons.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The parameter is a copy, so a key can be added inline while a lot is being listed and the data
// passed in stays as it was.
LotVehicleData WithKey(LotVehicleData v) {
    v.hasKey = true;
    return v;
}

class VehicleSceneTest : public ::testing::Test {
  protected:
    // The query is static state on the input class. Clearing it here covers a test that stops at a
    // failed ASSERT between installing its own query and removing it.
    void TearDown() override { engine::Input::SetOverUIQuery(nullptr); }

    BoardingSlot* Slot(int index) { return h->Game()->BoardingSlots()[index]; }
    // Compares pointers against the controller's own list, so it is true once the controller
    // counts the vehicle as boarding, whatever the slot says.
    bool Parked(Vehicle* v) {
        auto list = h->Game()->ListBoarding();
        return std::find(list.begin(), list.end(), v) != list.end();
    }
    // A press and release on the unlock button of slot `index`, through the camera.
    void PressUnlock(int index) {
        // The button's world position is projected to the screen, so the press has to find the
        // button again through the camera. Press and release each get a step, which keeps them in
        // separate frames.
        glm::vec2 at = h->ScreenPointOf(Slot(index)->BtnUnlock()->Transform().Position());
        h->Press(at);
        h->Step();
        h->Release(at);
        h->Step();
    }
    bool ToolViewOpen() { return h->UI()->IsOpen(h->UI()->ToolView()); }

    BoardHarness h;
};

TEST_F(VehicleSceneTest, AClearVehicleDrivesIntoTheFirstFreeSlotAndParks) {
    ASSERT_TRUE(h.Play(1, BoardHarness::Lot({WithKey(BoardHarness::Car(0, 0, 0))})));
    ASSERT_EQ(h->LotVehicles().size(), 1u);
    Vehicle* v = h->LotVehicles()[0];
    // The handle turns false when the key object is destroyed; a raw pointer could not show that.
    engine::Handle<Key> key(v->GetKey());
    ASSERT_TRUE(key);
    // Read before the tap, so the payment is checked as a difference and the starting balance does
    // not matter.
    const int coins = h->Coins();

    h->TapVehicle(v);
    h->Step();
    // Setting off: the slot is claimed, the collider and the key are gone, no more taps.
    BoardingSlot* slot = Slot(0);
    EXPECT_EQ(v->GetBoardingSlot(), slot);
    EXPECT_EQ(slot->GetVehicle(), v);
    EXPECT_FALSE(slot->IsReady());
    EXPECT_FALSE(v->Collider()->Enabled());
    EXPECT_FALSE(v->Interactable());
    EXPECT_FALSE(key);
    EXPECT_FALSE(v->Arrow()->ActiveInHierarchy());
    EXPECT_TRUE(v->Trail()->GameObject()->ActiveSelf());

    // A claimed slot is not yet a ready one: it turns ready only when the vehicle has arrived,
    // which is why the checks above expect false.
    ASSERT_TRUE(h->RunUntil([&] { return slot->IsReady(); }, 5.0));
    EXPECT_TRUE(Parked(v));
    glm::vec3 at = v->Transform().Position();
    glm::vec3 bay = slot->Transform().Position();
    EXPECT_NEAR(at.x, bay.x, 1e-3f);
    EXPECT_NEAR(at.z, bay.z, 1e-3f);
    EXPECT_NEAR(at.y, 0.0f, 1e-4f);
    // Euler angles read from 0 to 360, so 330 is a turn of -30 degrees.
    EXPECT_NEAR(v->Transform().EulerAngles().y, 330.0f, 1e-2f);
    EXPECT_FALSE(v->Roof()->ActiveSelf());

    // Its four passengers board, it pays four coins and drives off; the level is won.
    engine::Handle<Vehicle> alive(v);
    // From here on v points to a destroyed vehicle and must not be used; the slot stays and can
    // still be asked.
    ASSERT_TRUE(h->RunUntil([&] { return !alive; }, 10.0));
    EXPECT_EQ(h->Coins(), coins + 4);
    EXPECT_EQ(slot->GetVehicle(), nullptr);
    EXPECT_FALSE(h->IsPlaying());
}

TEST_F(VehicleSceneTest, ABlockedVehicleKeepsItsKeyUntilItSetsOff) {
    ASSERT_TRUE(h.Play(
        1, BoardHarness::Lot({WithKey(BoardHarness::Car(0, 0, -6)), BoardHarness::Car(1, 0, -2)})));
    auto lot = h->LotVehicles();
    ASSERT_EQ(lot.size(), 2u);
    Vehicle* behind = lot[0];
    Vehicle* ahead = lot[1];
    engine::Handle<Key> key(behind->GetKey());

    h->TapVehicle(behind);
    // A second lets the bump play out, so the vehicle is tappable again when it is checked.
    h->StepSeconds(1.0);
    EXPECT_TRUE(key);
    EXPECT_EQ(behind->GetBoardingSlot(), nullptr);
    EXPECT_EQ(Slot(0)->GetVehicle(), nullptr);
    EXPECT_TRUE(behind->Interactable());

    // One frame after this tap the way is free, although the vehicle ahead is still driving: its
    // collider is switched off as it sets off.
    h->TapVehicle(ahead);
    h->Step();
    EXPECT_EQ(ahead->GetBoardingSlot(), Slot(0));
    h->TapVehicle(behind);
    h->Step();
    // Slot 0 is claimed though nobody has parked there yet, so the second vehicle gets slot 1.
    EXPECT_EQ(behind->GetBoardingSlot(), Slot(1));
    EXPECT_FALSE(key);
}

TEST_F(VehicleSceneTest, TheUnlockButtonOpensTheOfferOnlyWhileTheBoardIsInPlay) {
    ASSERT_TRUE(
        h.Play(1, BoardHarness::Lot({BoardHarness::Car(0, 0, -6), BoardHarness::Car(1, 0, -2)})));
    // Used as an index, the constant must land on a slot that is still locked and has a button;
    // the two asserts make sure of that before any press.
    BoardingSlot* locked = Slot(GameController::DEF_UNLOCK_SLOTS);
    ASSERT_TRUE(locked->Islock());
    ASSERT_NE(locked->BtnUnlock(), nullptr);

    // Each of the two refusals is switched on alone and undone before the next press, so a closed
    // offer can have only one cause.
    h->UI()->SetIsShowPopup(true);
    PressUnlock(GameController::DEF_UNLOCK_SLOTS);
    EXPECT_FALSE(ToolViewOpen());
    h->UI()->SetIsShowPopup(false);

    // Reports every point as covered by the interface, so the press must not reach the board
    // behind it.
    engine::Input::SetOverUIQuery([](glm::vec2) { return true; });
    PressUnlock(GameController::DEF_UNLOCK_SLOTS);
    EXPECT_FALSE(ToolViewOpen());
    engine::Input::SetOverUIQuery(nullptr);

    PressUnlock(GameController::DEF_UNLOCK_SLOTS);
    ASSERT_TRUE(ToolViewOpen());
    EXPECT_EQ(h->UI()->ToolViewData().TitleTool, locked->DataUnlock().TitleTool);
    ASSERT_TRUE(ViewButtons::PressMain(h.Session(), h->UI()->ToolView()));
    EXPECT_FALSE(locked->Islock());
    EXPECT_FALSE(locked->BtnUnlock()->GameObject()->ActiveSelf());
    // Opening a further slot does not change the order of choice: the lowest empty one still comes
    // first.
    EXPECT_EQ(h->Game()->GetEmptySlot(), Slot(0));
}

TEST_F(VehicleSceneTest, TheUnlockButtonIsDeadOnceTheLevelIsOver) {
    ASSERT_TRUE(h.Play(1, BoardHarness::Lot({BoardHarness::Car(0, 0, 0)})));
    h->TapVehicle(h->LotVehicles()[0]);
    // The only vehicle boards its passengers and leaves, which ends the level; the button is
    // pressed after that.
    ASSERT_TRUE(h->RunUntil([&] { return !h->IsPlaying(); }, 10.0));
    PressUnlock(GameController::DEF_UNLOCK_SLOTS + 1);
    EXPECT_FALSE(ToolViewOpen());
    EXPECT_TRUE(Slot(GameController::DEF_UNLOCK_SLOTS + 1)->Islock());
}

TEST_F(VehicleSceneTest, ATunnelVehicleJoinsTheLotAndItsDepartureLetsTheNextOut) {
    LevelData level = BoardHarness::Lot({});
    TunnelData tunnel;
    tunnel.position = {0.0f, -9.0f};
    tunnel.releaseSpot = {0.0f, -5.0f};
    // The first value comes back as the color and the last as the key: the first vehicle has color
    // 0 and no key, the second carries one.
    tunnel.vehicles = {{0, 4, false}, {1, 6, true}};
    level.tunnels.push_back(tunnel);
    ASSERT_TRUE(h.Play(1, level));
    Tunnel* garage = h->World().FindObjectOfType<Tunnel>();
    ASSERT_NE(garage, nullptr);
    // The sign counts the vehicles still inside: of two, one is on its way out, so it reads 1.
    ASSERT_TRUE(h->RunUntil([&] { return garage->TextCount() == "1"; }, 1.0));

    auto lot = h->LotVehicles();
    // The sign changes before the vehicle belongs to the lot, so joining the lot is waited for
    // separately.
    ASSERT_TRUE(h->RunUntil(
        [&] {
            lot = h->LotVehicles();
            return lot.size() == 1u;
        },
        3.0));
    Vehicle* first = lot[0];
    EXPECT_EQ(first->Transform().Parent(), h->Level()->VehicleContainer());
    // The second number of releaseSpot is the world z, here -5.
    EXPECT_NEAR(first->Transform().Position().z, -5.0f, 1e-4f);
    EXPECT_EQ(first->ColorId(), 0);

    ASSERT_EQ(garage->ListVehicle().size(), 1u);
    // Fetched before the tap, because the release that follows takes this vehicle out of the
    // tunnel.
    Vehicle* next = garage->ListVehicle()[0];
    h->TapVehicle(first);
    h->Step();
    // Setting off frees the spot at once: the next one is out in the same frame.
    EXPECT_EQ(first->GetBoardingSlot(), Slot(0));
    EXPECT_EQ(garage->TextCount(), "0");
    EXPECT_NEAR(next->Transform().Position().z, -5.0f, 1e-4f);
    EXPECT_NE(next->GetKey(), nullptr);
}

}  // namespace
