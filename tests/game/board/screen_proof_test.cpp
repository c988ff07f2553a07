/*
 * Checks how much of a vehicle the camera shows, and that the point offered for a tap lands on
 * that vehicle. SetUp adds an angled camera to the fixture's world; the tests set out vehicles and
 * covers, run a frame, then ask ScreenProof for a Sight. Its share is held against MIN_SHARE or an
 * exact value, and where vehicles should be tappable its aim is checked by TappedAt with a physics
 * ray.
 */
#include "game/board/screen_proof.h"

#include "board_fixture.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/board/tunnel.h"
#include "game/board/tunnel_factory.h"
#include "game/core/configs.h"

namespace {

// The board's camera: pitched 55 degrees, 50 units back from the lot's middle, orthographic.
class ScreenProofTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        world.SetScreenSize(540, 960);
        // Forward comes to about (0, -0.82, 0.57), so the camera stands near (0, 41, -27.7) and a
        // smaller z means nearer to it.
        const glm::vec3 forward =
            engine::Transform::EulerToQuat(glm::vec3(55.0f, 0, 0)) * glm::vec3(0, 0, 1);
        engine::GameObject* o = engine::GameObject::Create("Main Camera");
        o->Transform().SetPosition(glm::vec3(0, 0, 1) - forward * 50.0f);
        o->Transform().SetEulerAngles(glm::vec3(55.0f, 0, 0));
        auto* camera = o->AddComponent<engine::Camera>();
        camera->SetMain(true);
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(17.5f);
        camera->SetNearClipPlane(0.3f);
        camera->SetFarClipPlane(200.0f);
    }

    // The garage block of a tunnel opening to the right at (-3.5, 0): x from -6.5 to -3.5,
    // z from -0.9 to 0.9, 1.6 tall.
    engine::GameObject* MakeGarage() {
        return TunnelFactory::Build(nullptr, {-3.5f, 0, 0}, 90.0f, {-1.5f, 0, 0}, {{2, 4, false}})
            ->GameObject();
    }

    // The vehicle the camera's ray through a pixel meets first, as a tap would.
    const Vehicle* TappedAt(glm::vec2 at) {
        // The mask lets the ray pass whatever is off the vehicle layer, so a hit tells which
        // vehicle takes the tap, not that it is visible there.
        engine::RaycastHit hit;
        const uint32_t mask = world.Layers().GetMask({Configs::LAYER_VEHICLE});
        if (!engine::Physics::Raycast(engine::Camera::Main()->ScreenPointToRay(at), hit, 1000.0f,
                                      mask) ||
            !hit.collider)
            return nullptr;
        return hit.collider->GameObject()->GetComponent<Vehicle>();
    }
};

TEST_F(ScreenProofTest, AVehicleIsSeenUnlessSomethingStandsBetweenItAndTheCamera) {
    struct Case {
        const char* name;
        glm::vec3 position;
        bool garage;
        bool seen;
    };
    // An 8-seat bus lying crosswise (3.2 long, 1.2 deep).
    const Case cases[] = {
        {"in the open", {0, 0, -5}, false, true},
        {"0.1 beyond the garage, where only a strip shows above the block",
         {-5, 0, 1.6f},
         true,
         false},
        {"in front of the garage", {-5, 0, -1.6f}, true, true},
        {"a car's length beyond the garage", {-5, 0, 3.5f}, true, true},
        {"beside the garage", {0.5f, 0, 1.6f}, true, true},
        {"off the screen", {40, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* garage = c.garage ? MakeGarage() : nullptr;
        Vehicle* bus = MakeVehicle(9, 8, c.position, 90.0f);
        Frame();
        const ScreenProof::Sight sight = ScreenProof(world).Look(bus);
        if (std::string(c.name) != "off the screen") {
            // Guards the share below: a hidden bus must fail because it is covered, not because
            // hardly any of it was drawn.
            EXPECT_GT(sight.drawn, 50);
        }
        EXPECT_EQ(sight.Share() >= ScreenProof::MIN_SHARE, c.seen) << sight.Share();
        if (c.seen) {
            ASSERT_TRUE(sight.hasAim);
            EXPECT_EQ(TappedAt(sight.aim), bus);
        }
        if (std::string(c.name) == "in the open") {
            EXPECT_FLOAT_EQ(sight.Share(), 1.0f);
        }
        bus->GameObject()->Destroy();
        if (garage)
            garage->Destroy();
        // All cases share one world, so the old bus and garage must be gone before the next is
        // measured.
        Frame();
    }
}

TEST_F(ScreenProofTest, ANeighbourInFrontHidesOnlyTheSideItCovers) {
    // Two cars nose to tail up the screen, 0.3 apart: the nearer one's height hides the far
    // one's back, not its roof, and each is tapped where it is seen.
    Vehicle* near = MakeVehicle(0, 4, {0, 0, -2});
    // The centres are 2.3 apart and the gap is 0.3, so each car is 2 long: the near one spans z -3
    // to -1, this one -0.7 to 1.3.
    Vehicle* far = MakeVehicle(1, 4, {0, 0, 0.3f});
    Frame();
    const ScreenProof proof(world);
    const ScreenProof::Sight nearSight = proof.Look(near);
    const ScreenProof::Sight farSight = proof.Look(far);
    EXPECT_FLOAT_EQ(nearSight.Share(), 1.0f);
    EXPECT_LT(farSight.Share(), 1.0f);
    EXPECT_GE(farSight.Share(), ScreenProof::MIN_SHARE);
    EXPECT_EQ(TappedAt(nearSight.aim), near);
    EXPECT_EQ(TappedAt(farSight.aim), far);
}

TEST_F(ScreenProofTest, ATranslucentSheetHidesNothingButAnOpaqueOneDoes) {
    Vehicle* car = MakeVehicle(3, 4, {0, 0, 0});
    for (float alpha : {0.65f, 1.0f}) {
        SCOPED_TRACE(alpha);
        engine::GameObject* sheet = engine::GameObject::Create("sheet");
        // The sight line to the car crosses height 3 at z = -3 / tan 55 = -2.1, well inside the
        // sheet, so alpha alone decides between a share of 1 and 0.
        sheet->Transform().SetPosition({0, 3, 0});
        auto* r = sheet->AddComponent<engine::MeshRenderer>();
        r->SetMesh("box", {glm::vec3(0.0f), {20, 0.01f, 20}});
        r->SetMaterial(engine::Material::Make("sheet", glm::vec4(0, 0, 0, alpha)));
        Frame();
        const float share = ScreenProof(world).Look(car).Share();
        EXPECT_FLOAT_EQ(share, alpha < 1.0f ? 1.0f : 0.0f);
        sheet->Destroy();
        Frame();
    }
}

}  // namespace
