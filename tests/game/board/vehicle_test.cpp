/*
 * Drives single vehicles on a bare board, without a game controller, and checks body size, bumps,
 * seating, departure, the portal, highlighting and color changes. Each test builds its objects
 * through the fixture, triggers an action and steps frames until the result can be read. A bump
 * ends where it began, so TapAndWatch keeps the peaks seen along the way. Park sends a vehicle
 * through the portal and returns once its slot is ready. Tests that loop over cases destroy their
 * objects and run a frame, so one case does not stand in the way of the next.
 */
#include "game/board/vehicle.h"

#include "board_fixture.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/board/key.h"
#include "game/board/passenger.h"
#include "game/core/user_data.h"

#include <algorithm>
#include <cmath>

namespace {

class VehicleTest : public BoardFixture {
  protected:
    // Callers pass the color of the vehicle that is to be filled. The position is only where the
    // walk to the seat begins.
    Passenger* MakePassenger(glm::vec3 position, int color) {
        engine::GameObject* o = engine::GameObject::Create("passenger");
        o->Transform().SetPosition(position);
        auto* p = o->AddComponent<Passenger>();
        p->SetColor({}, color);
        return p;
    }

    // Parks v at slot the way the VIP booster does (no controller needed) and waits for it.
    void Park(Vehicle* v, BoardingSlot* slot) {
        // EnterPortal only starts the move; the slot turns ready some frames later. The helper
        // returns void because a failed ASSERT leaves the function with a plain return.
        v->EnterPortal(slot);
        ASSERT_TRUE(RunUntil([&] { return slot->IsReady(); }, 5.0));
    }

    // The largest z the tapped vehicle's body reaches, and the largest roll of the blocker's
    // body, over a second after the tap.
    struct CrashTrace {
        // Measured in the model's local space: in a bump the body moves and the vehicle's own
        // transform stays put. Starting from 0 means a move backwards is not recorded.
        float bodyReach = 0.0f;
        float blockerRoll = 0.0f;
    };
    // Taps first and then samples after each frame. The blocker may be null when only the tapped
    // vehicle matters; blockerRoll then stays 0.
    CrashTrace TapAndWatch(Vehicle* tapped, Vehicle* blocker) {
        CrashTrace trace;
        tapped->OnSelectMove();
        for (int i = 0; i < 60; ++i) {
            Frame();
            trace.bodyReach =
                std::max(trace.bodyReach, tapped->Model()->Transform().LocalPosition().z);
            if (blocker) {
                float roll = blocker->Model()->Transform().EulerAngles().z;
                // Angles read from 0 to 360, so a small roll to the other side shows up as a large
                // number: 350 becomes 360 - 350 = 10. This keeps the size of the roll and drops
                // its direction.
                roll = roll > 180.0f ? 360.0f - roll : roll;
                trace.blockerRoll = std::max(trace.blockerRoll, roll);
            }
        }
        return trace;
    }
};

TEST_F(VehicleTest, BodyAndColliderFollowTheSeatCount) {
    struct Case {
        int seats;
        glm::vec3 size;
    };
    // Every two seats add 0.1 to the width and 0.6 to the length, while the height stays at 0.9.
    for (const Case& c : {Case{4, {1.0f, 0.9f, 2.0f}}, Case{6, {1.1f, 0.9f, 2.6f}},
                          Case{8, {1.2f, 0.9f, 3.2f}}, Case{10, {1.3f, 0.9f, 3.8f}}}) {
        SCOPED_TRACE(c.seats);
        Vehicle* v = MakeVehicle(3, c.seats, {0, 0, 0}, 90.0f);
        // The collider size and the local bounds are in the vehicle's own axes, so the quarter
        // turn does not swap their x and z; only the world bounds show it.
        ExpectNear(v->Collider()->Size(), c.size);
        EXPECT_EQ(v->Model()->Mesh(), "vehicle:" + std::to_string(c.seats));
        ExpectNear(v->Model()->LocalBounds().Size(), c.size);
        // Turned a quarter, the body's length lies along x: what the camera fit measures.
        EXPECT_NEAR(v->Model()->WorldBounds().Size().x, c.size.z, 1e-4f);
        EXPECT_EQ(v->GameObject()->Layer(), GameLayers::VEHICLE);
        EXPECT_EQ(v->Model()->GameObject()->Layer(), GameLayers::VEHICLE_BODY);
        EXPECT_EQ(v->Roof()->Layer(), GameLayers::VEHICLE_BODY);
        EXPECT_EQ(v->ColorId(), 3);
        EXPECT_EQ(v->TotalSeats(), c.seats);
        EXPECT_EQ(v->GetEmptySeats(), c.seats);
        EXPECT_EQ(v->GetKey(), nullptr);
    }
    EXPECT_NE(MakeVehicle(0, 4, {5, 0, 0}, 0.0f, true)->GetKey(), nullptr);
}

TEST_F(VehicleTest, OnlyAVehicleAheadIsBumped) {
    // Scenery on the vehicle layer stops the box cast but is nobody to crash into: the tap does
    // nothing at all. A vehicle in the same place is bumped.
    struct Case {
        const char* name;
        bool blockerIsVehicle;
        bool lurches;
    };
    for (const Case& c :
         {Case{"scenery on the vehicle layer", false, false}, Case{"a vehicle", true, true}}) {
        SCOPED_TRACE(c.name);
        Vehicle* tapped = MakeVehicle(0, 4, {0, 0, 0});
        // Both kinds of blocker stand at z = 6 with the same 1 by 0.9 by 2 box, so the only
        // difference between the cases is whether a vehicle is behind it.
        engine::GameObject* blocker =
            c.blockerIsVehicle ? MakeVehicle(1, 4, {0, 0, 6})->GameObject()
                               : MakeScenery({0, 0.45f, 6}, {1, 0.9f, 2}, GameLayers::VEHICLE);
        Frame();
        CrashTrace trace = TapAndWatch(tapped, nullptr);
        if (c.lurches)
            // Up to the blocker's near face (z = 5) less half its own length.
            EXPECT_NEAR(trace.bodyReach, 4.0f, 0.05f);
        else
            EXPECT_NEAR(trace.bodyReach, 0.0f, 1e-6f);
        // The vehicle itself has not moved and its body is back at the origin, so it can be tapped
        // again as if nothing had happened.
        ExpectNear(tapped->Transform().Position(), {0, 0, 0});
        ExpectNear(tapped->Model()->Transform().LocalPosition(), {0, 0, 0});
        EXPECT_TRUE(tapped->Interactable());
        EXPECT_TRUE(tapped->Collider()->Enabled());
        EXPECT_EQ(tapped->GetBoardingSlot(), nullptr);
        // Destruction lands in a later frame, so a frame is run before the next case puts its
        // objects in the same place.
        tapped->GameObject()->Destroy();
        blocker->Destroy();
        Frame();
    }
}

TEST_F(VehicleTest, ABusyBlockerNeitherWobblesNorShowsAnEmoji) {
    MakeAssets();
    struct Case {
        const char* name;
        bool blockerBusy;
    };
    for (const Case& c : {Case{"idle blocker", false}, Case{"blocker changing color", true}}) {
        SCOPED_TRACE(c.name);
        Vehicle* tapped = MakeVehicle(0, 4, {0, 0, 0});
        // Turned a quarter, the blocker is 1 deep along z, so its near face is at 6 - 0.5 = 5.5.
        // Less the tapped body's half length of 1, that leaves about 4.5 to travel, well above the
        // 3 asked for below.
        Vehicle* blocker = MakeVehicle(1, 4, {0.3f, 0, 6}, 90.0f);
        Frame();
        // The color change has to start before the tap, so that it is still running when the body
        // arrives.
        if (c.blockerBusy)
            blocker->ShuffleColor(1);
        CrashTrace trace = TapAndWatch(tapped, blocker);
        // Holds for both cases: a busy blocker still stops the tapped vehicle, and only its own
        // reaction is left out.
        EXPECT_GT(trace.bodyReach, 3.0f);
        if (c.blockerBusy) {
            EXPECT_EQ(blocker->Emoji(), nullptr);
            EXPECT_NEAR(trace.blockerRoll, 0.0f, 1e-3f);
        } else {
            ASSERT_NE(blocker->Emoji(), nullptr);
            EXPECT_EQ(blocker->Emoji()->Name(), "emoji:0");
            // The roll is sampled once a frame and may miss the exact peak, hence the tolerance of
            // a whole degree.
            EXPECT_NEAR(trace.blockerRoll, Vehicle::ROTATE_CRASH, 1.0f);
            // The wobble settles back on the rest pose.
            EXPECT_NEAR(blocker->Model()->Transform().EulerAngles().y, 90.0f, 1e-2f);
        }
        tapped->GameObject()->Destroy();
        blocker->GameObject()->Destroy();
        Frame();
    }
}

TEST_F(VehicleTest, ABlockedVehicleKeepsItsKey) {
    Vehicle* tapped = MakeVehicle(0, 4, {0, 0, 0}, 0.0f, true);
    MakeVehicle(1, 4, {0, 0, 4});
    Frame();
    Key* key = tapped->GetKey();
    ASSERT_NE(key, nullptr);
    // The handle shows that the key object still exists, and the pointer comparison that the
    // vehicle still holds it; either could fail without the other.
    engine::Handle<Key> held(key);
    TapAndWatch(tapped, nullptr);
    EXPECT_TRUE(held);
    EXPECT_EQ(tapped->GetKey(), key);
}

TEST_F(VehicleTest, SeatsFillTheGridFromTheFrontRow) {
    // The grid is the same whatever the size; six seats keep the vehicle from leaving while
    // we look.
    Vehicle* v = MakeVehicle(2, 6, {0, 0, 0});
    Frame();
    std::vector<Passenger*> passengers;
    for (int i = 0; i < 4; ++i) {
        passengers.push_back(MakePassenger({1.5f, 0, 3}, 2));
        v->BoardPassenger(passengers.back());
    }
    // Boarding only takes the seat; the passengers then walk to it, and their positions mean
    // nothing until all four have stopped.
    ASSERT_TRUE(RunUntil([&] {
        return std::none_of(passengers.begin(), passengers.end(),
                            [](Passenger* p) { return p->IsMove(); });
    }));
    Run(0.5);
    // Two columns 0.3 apart and rows 0.5 apart, filled left to right and then backwards: passenger
    // 3 sits in column 1 of row 1, at x = 0.15 and z = -0.5.
    const glm::vec3 expected[4] = {
        {-0.15f, 0, 0}, {0.15f, 0, 0}, {-0.15f, 0, -0.5f}, {0.15f, 0, -0.5f}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(passengers[i]->Transform().Parent(), v->PassengerContainer());
        ExpectNear(passengers[i]->Transform().LocalPosition(), expected[i]);
    }
    EXPECT_EQ(v->GetEmptySeats(), 2);
    EXPECT_FALSE(v->IsDispatched());
    // The squash has played out.
    ExpectNear(v->Model()->Transform().LocalScale(), {1, 1, 1});
}

TEST_F(VehicleTest, AFullVehiclePaysItsSeatsAndLeavesOffTheRightEdge) {
    for (int seats : {4, 10}) {
        SCOPED_TRACE(seats);
        // A balance other than zero shows that the fare is added and does not replace it: 7
        // becomes 11 with four seats and 17 with ten.
        UserData::SetCoin(7);
        BoardingSlot* slot = MakeSlot({2, 0, 10}, {2, 0, 8});
        Vehicle* v = MakeVehicle(4, seats, {0, 0, 0});
        Frame();
        Park(v, slot);
        for (int i = 0; i < seats; ++i)
            v->BoardPassenger(MakePassenger({3, 0, 12}, 4));
        // No frame has run since the last passenger was added, so the vehicle counts as dispatched
        // as soon as its seats are taken, before anybody has reached one.
        EXPECT_TRUE(v->IsDispatched());
        // Once full, nobody else gets in.
        Passenger* late = MakePassenger({3, 0, 12}, 4);
        v->BoardPassenger(late);
        EXPECT_EQ(static_cast<int>(v->ListPassenger().size()), seats);
        EXPECT_FALSE(late->IsBoarded());

        // Watched at the end of each frame, before the drive-off's destruction lands.
        engine::Handle<Vehicle> alive(v);
        float furthest = 0.0f;
        // The hook runs every frame, also after the vehicle is gone, so it asks the handle before
        // reading the position.
        int hook = world.AddFrameHook(engine::FramePhase::EndOfFrame, [&] {
            if (alive)
                furthest = std::max(furthest, alive->Transform().Position().x);
        });
        ASSERT_TRUE(RunUntil([&] { return !alive; }));
        // The hook refers to locals of this loop pass and must be removed before they go out of
        // scope.
        world.RemoveFrameHook(hook);
        EXPECT_EQ(UserData::Coin(), 7 + seats);
        // The furthest point is the exit itself: the vehicle is destroyed on reaching it and does
        // not drive beyond.
        EXPECT_NEAR(furthest, Vehicle::EXIT_X, 1e-3f);
        EXPECT_EQ(slot->GetVehicle(), nullptr);
        EXPECT_FALSE(slot->IsReady());
        slot->GameObject()->Destroy();
        // The refused passenger did not leave with the vehicle, so it is removed by hand.
        late->GameObject()->Destroy();
        Frame();
    }
}

TEST_F(VehicleTest, ThePortalKeepsColorAndSeatsAndTakesTheKey) {
    BoardingSlot* slot = MakeSlot({6, 0, 12}, {6, 0, 10});
    Vehicle* v = MakeVehicle(8, 6, {-2, 0, 1}, 180.0f, true);
    Frame();
    engine::Handle<Key> key(v->GetKey());
    Park(v, slot);
    EXPECT_EQ(v->ColorId(), 8);
    EXPECT_EQ(v->TotalSeats(), 6);
    EXPECT_FALSE(key);
    EXPECT_EQ(v->GetKey(), nullptr);
    EXPECT_EQ(v->GetBoardingSlot(), slot);
    EXPECT_EQ(slot->GetVehicle(), v);
    // The vehicle ends at the first of the two points the slot was made with.
    ExpectNear(v->Transform().Position(), {6, 0, 12});
    EXPECT_NEAR(v->Transform().EulerAngles().y, 330.0f, 1e-2f);
    ExpectNear(v->Model()->Transform().LocalPosition(), {0, 0, 0}, 1e-3f);
    // The slot is ready before the body's scale has come to rest, so the scale gets another 0.3
    // seconds.
    Run(0.3);
    ExpectNear(v->Model()->Transform().LocalScale(), {1, 1, 1}, 1e-3f);
    EXPECT_FALSE(v->Roof()->ActiveSelf());
    EXPECT_FALSE(v->Collider()->Enabled());
    EXPECT_FALSE(v->Interactable());
}

TEST_F(VehicleTest, HighlightMovesOnlyTheBody) {
    Vehicle* v = MakeVehicle(0, 8, {0, 0, 0});
    v->ToggleHighlight(true);
    // The root object keeps its layer through both calls. That is the layer the bump's box cast
    // looks at, so highlighting does not change what blocks the way.
    EXPECT_EQ(v->GameObject()->Layer(), GameLayers::VEHICLE);
    EXPECT_EQ(v->Model()->GameObject()->Layer(), GameLayers::HIGHLIGHT);
    EXPECT_EQ(v->Roof()->Layer(), GameLayers::HIGHLIGHT);
    EXPECT_EQ(v->Arrow()->Layer(), GameLayers::HIGHLIGHT);
    v->ToggleHighlight(false);
    EXPECT_EQ(v->GameObject()->Layer(), GameLayers::VEHICLE);
    EXPECT_EQ(v->Model()->GameObject()->Layer(), GameLayers::VEHICLE_BODY);
    EXPECT_EQ(v->Arrow()->Layer(), GameLayers::VEHICLE_BODY);
}

TEST_F(VehicleTest, OverlappingShufflesEndOnTheLastColor) {
    Vehicle* v = MakeVehicle(0, 4, {0, 0, 0});
    Frame();
    v->ShuffleColor(3);
    // Short enough that the first color change is still running when the second one begins.
    Run(0.1);
    v->ShuffleColor(5);
    EXPECT_FALSE(v->Interactable());
    ASSERT_TRUE(RunUntil([&] { return v->Interactable(); }));
    // Being tappable again is not the end of the check: the extra half second gives a leftover
    // step of the first change time to show up and put color 3 back.
    Run(0.5);
    // The id, the body and the roof are read one by one, since a cut-off change could leave them
    // with different colors.
    EXPECT_EQ(v->ColorId(), 5);
    EXPECT_EQ(v->Model()->Material(), VehicleFactory::ColorMaterial(5));
    EXPECT_EQ(v->Roof()->GetComponent<engine::MeshRenderer>()->Material(),
              VehicleFactory::ColorMaterial(5));
}

}  // namespace
