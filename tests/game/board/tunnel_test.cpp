/*
 * Checks that a tunnel lets its vehicles out in order, one at a time, and only while the spot in
 * front of it is free. The first release comes by itself shortly after the world starts running;
 * later ones follow when a vehicle sets off and the tunnel looks at its spot again. The count text
 * and the vehicle list shrink together with each release.
 */
#include "game/board/tunnel.h"

#include "board_fixture.h"
#include "engine/render/mesh_renderer.h"
#include "game/board/tunnel_factory.h"

namespace {

class TunnelTest : public BoardFixture {
  protected:
    // A tunnel at the origin facing +z, its release spot 4 units out.
    Tunnel* MakeTunnel(std::vector<VehicleData> vehicles) {
        return TunnelFactory::Build(nullptr, {0, 0, 0}, 0.0f, kSpot, vehicles);
    }
    // What a vehicle does when it sets off: its collider goes and tunnels look at their spots.
    void SetOff(Vehicle* v) { v->EnterPortal(MakeSlot({20, 0, 20}, {20, 0, 18})); }

    static inline const glm::vec3 kSpot{0, 0, 4};
};

TEST_F(TunnelTest, ReleasesOneVehicleEachTimeItsSpotIsLeft) {
    Tunnel* tunnel = MakeTunnel({{0, 4, false}, {1, 6, false}, {2, 4, true}});
    // Copied before anything is released, since the tunnel drops a vehicle from its own list as it
    // goes out.
    std::vector<Vehicle*> inside = tunnel->ListVehicle();
    ASSERT_EQ(inside.size(), 3u);
    EXPECT_EQ(tunnel->TextCount(), "3");
    EXPECT_FALSE(tunnel->VehicleTargert()->GetComponent<engine::MeshRenderer>()->Enabled());

    ASSERT_TRUE(RunUntil([&] { return tunnel->TextCount() == "2"; }, 0.5));
    Vehicle* first = inside[0];
    ExpectNear(first->Transform().Position(), kSpot);
    ExpectNear(first->Transform().LocalScale(), {1, 1, 1});
    // The body starts in the mouth and rolls out onto the spot.
    ExpectNear(first->Model()->Transform().Position(), {0, 0, 0});
    // The root already stands on the spot while the body is still 4 units behind it, so taps are
    // refused until the body catches up.
    EXPECT_FALSE(first->Interactable());
    ASSERT_TRUE(RunUntil([&] { return first->Interactable(); }, 2.0));
    ExpectNear(first->Model()->Transform().LocalPosition(), {0, 0, 0});

    // Another look while the first still stands there lets nobody out.
    EventManager::EmitEvent(EVENT_TYPE::CHECK_VEHICLE);
    EXPECT_EQ(tunnel->TextCount(), "2");
    EXPECT_EQ(tunnel->ListVehicle().front(), inside[1]);

    // No frame is run after this: the next vehicle is out before the call returns.
    SetOff(first);
    EXPECT_EQ(tunnel->TextCount(), "1");
    ExpectNear(inside[1]->Transform().Position(), kSpot);
    EXPECT_EQ(tunnel->ListVehicle().front(), inside[2]);
}

TEST_F(TunnelTest, AnyVehicleOnTheSpotHoldsTheReleaseBack) {
    // Off centre by half a unit each way, turned, and not from this tunnel: a vehicle need not
    // stand exactly on the spot to block it.
    Vehicle* parked = MakeVehicle(5, 8, kSpot + glm::vec3(0.5f, 0, 0.5f), 90.0f);
    Tunnel* tunnel = MakeTunnel({{0, 4, false}, {1, 4, false}});
    Run(0.5);
    EXPECT_EQ(tunnel->TextCount(), "2");
    EventManager::EmitEvent(EVENT_TYPE::CHECK_VEHICLE);
    EXPECT_EQ(tunnel->TextCount(), "2");

    SetOff(parked);
    EXPECT_EQ(tunnel->TextCount(), "1");
}

TEST_F(TunnelTest, AnEmptyTunnelIgnoresTheCall) {
    Tunnel* tunnel = MakeTunnel({});
    Run(0.5);
    EventManager::EmitEvent(EVENT_TYPE::CHECK_VEHICLE);
    tunnel->SpawnVehicle();
    EXPECT_EQ(tunnel->TextCount(), "0");
    EXPECT_TRUE(tunnel->ListVehicle().empty());
}

TEST_F(TunnelTest, TheBarrierLiftsForAReleaseAndComesBackDown) {
    Tunnel* tunnel = MakeTunnel({{0, 4, false}});
    // The times below count from the release, so wait for it first.
    ASSERT_TRUE(RunUntil([&] { return tunnel->TextCount() == "0"; }, 0.5));
    Run(0.35);
    ExpectNear(tunnel->Barrie()->Transform().LocalEulerAngles(), {0, 0, 270}, 1e-2f);
    Run(1.1);
    glm::vec3 down = tunnel->Barrie()->Transform().LocalEulerAngles();
    // A level barrier may read as 0 or just under 360 degrees; the sine is near zero for both.
    EXPECT_NEAR(glm::length(glm::sin(glm::radians(down))), 0.0f, 1e-3f);
}

}  // namespace
