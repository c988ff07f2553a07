/*
 * Checks a camera's mapping between world and screen, its clip volume, and how cameras are chosen
 * and ordered. The fixture holds a 540x960 world, and cameras are placed through their object's
 * transform. Simple views are compared with positions worked out by hand, while tilted and turned
 * ones are checked by going to the screen and back and by casting rays at boxes. Screen pixels
 * count from the bottom left, and the third screen coordinate is the distance ahead of the camera.
 */
#include "engine/render/camera.h"
#include "support/expect_near.h"

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

using test_support::ExpectNear;

class CameraTest : public ::testing::Test {
  protected:
    CameraTest() { world.SetScreenSize(540, 960); }

    // Create receives no world, so one must already be alive when this is called; the fixture's
    // member sees to that.
    Camera* MakeCamera(const glm::vec3& position, const glm::vec3& euler = glm::vec3(0.0f),
                       const std::string& name = "camera") {
        auto* o = GameObject::Create(name);
        o->Transform().SetPosition(position);
        o->Transform().SetEulerAngles(euler);
        return o->AddComponent<Camera>();
    }

    World world;
};

TEST_F(CameraTest, AspectComesFromScreenAndViewport) {
    Camera* cam = MakeCamera({0, 0, 0});
    EXPECT_FLOAT_EQ(cam->Aspect(), 540.0f / 960.0f);
    cam->SetRect({0, 0, 0.5f, 1});
    // The rectangle is in fractions of the screen: half of 540 is 270, giving 270 / 960 = 0.28125.
    EXPECT_FLOAT_EQ(cam->Aspect(), 270.0f / 960.0f);
    // Resized after the camera was made, so an aspect stored at creation would fail here.
    world.SetScreenSize(1920, 1080);
    cam->SetRect({0, 0, 1, 1});
    EXPECT_FLOAT_EQ(cam->Aspect(), 1920.0f / 1080.0f);
}

struct ScreenCase {
    std::string name;
    glm::vec3 world;
    glm::vec3 screen;
};

TEST_F(CameraTest, UnturnedOrthographicCameraPutsWorldRightAndUpOnScreenRightAndUp) {
    // Size 5 on a 540x960 screen: the view reaches 2.8125 either side and 5 up and down.
    Camera* cam = MakeCamera({0, 0, -10});
    cam->SetOrthographicSize(5);
    // Half the reach moves a point half of half the screen: x 1.40625 of 2.8125 gives 270 + 135 =
    // 405, and y 2.5 of 5 gives 480 + 240 = 720. The camera stands at z -10, so world z 0 has
    // depth 10 and world z 5 has depth 15.
    const std::vector<ScreenCase> cases = {
        {"centre", {0, 0, 0}, {270, 480, 10}},
        {"right", {1.40625f, 0, 0}, {405, 480, 10}},
        {"up", {0, 2.5f, 5}, {270, 720, 15}},
        {"top right corner", {2.8125f, 5, 0}, {540, 960, 10}},
        {"bottom left corner", {-2.8125f, -5, 0}, {0, 0, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 1e-3f);
    }
}

TEST_F(CameraTest, ProjectionKeepsWhatIsInFrontInsideTheClipVolume) {
    for (bool ortho : {true, false}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera* cam = MakeCamera({1, 2, 3}, {20, -30, 0});
        cam->SetOrthographic(ortho);
        // The view matrix stands on the right because it applies first, taking world points into
        // camera space.
        glm::mat4 pv = cam->ProjectionMatrix() * cam->ViewMatrix();
        auto ndc = [&](const glm::vec3& p) {
            glm::vec4 clip = pv * glm::vec4(p, 1.0f);
            // Dividing by w matters for perspective, where w grows with distance; an orthographic
            // w stays 1.
            return glm::vec3(clip) / clip.w;
        };
        const engine::Transform& t = cam->Transform();
        auto ahead = [&](float d) { return t.Position() + t.Forward() * d; };
        // On the axis: centre of the picture, depth -1 at near, +1 at far.
        ExpectNear(ndc(ahead(cam->NearClipPlane())), {0, 0, -1}, 1e-4f);
        // The tolerance is looser than at the near plane, as rounding errors grow with the
        // distance.
        ExpectNear(ndc(ahead(cam->FarClipPlane())), {0, 0, 1}, 1e-3f);
        glm::vec3 mid = ndc(ahead(10) + t.Right() * 0.5f + t.Up() * 0.5f);
        EXPECT_GT(mid.x, 0);
        EXPECT_GT(mid.y, 0);
        EXPECT_GT(mid.z, -1);
        EXPECT_LT(mid.z, 1);
        // Behind the camera is outside the depth range.
        glm::vec4 behind = pv * glm::vec4(ahead(-5), 1.0f);
        // Compared before dividing, because a perspective point behind the camera has a negative
        // w, and the divide would hide that by flipping signs.
        EXPECT_FALSE(behind.z > -behind.w && behind.z < behind.w && behind.w > 0);
    }
}

TEST_F(CameraTest, ScreenPixelsStartAtTheBottomLeft) {
    Camera* cam = MakeCamera({0, 0, -10});
    cam->SetOrthographicSize(5);
    Ray bottomLeft = cam->ScreenPointToRay({0, 0});
    // Rays start on the near plane, not at the camera, hence the near distance added to z -10.
    ExpectNear(bottomLeft.origin, {-2.8125f, -5, -10 + cam->NearClipPlane()}, 1e-4f);
    ExpectNear(bottomLeft.direction, {0, 0, 1}, 1e-6f);
    Ray topRight = cam->ScreenPointToRay({540, 960});
    ExpectNear(topRight.origin, {2.8125f, 5, -10 + cam->NearClipPlane()}, 1e-4f);
}

TEST_F(CameraTest, ViewportOffsetsThePixelsAndTheShape) {
    Camera* cam = MakeCamera({0, 0, -10});
    cam->SetRect({0.5f, 0, 0.5f, 1});
    // The right half starts at pixel 270 and is 270 wide, so its centre is 270 + 135 = 405.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {405, 480, 10}, 1e-3f);
    // Pixel 540 is the viewport's right edge, so the ray starts half a view width from the axis: 5
    // * 0.28125 = 1.40625. The 5 is the default orthographic size, which this test leaves unset.
    Ray r = cam->ScreenPointToRay({540, 480});
    EXPECT_NEAR(r.origin.x, 5 * cam->Aspect(), 1e-4f);
}

TEST_F(CameraTest, PerspectiveFieldOfViewSpansTheScreenHeight) {
    Camera* cam = MakeCamera({0, 0, 0});
    cam->SetOrthographic(false);
    cam->SetFieldOfView(60);
    // The 60 degrees span the full height, so the top edge is 30 degrees above the axis: about
    // 5.77 up at distance 10.
    float top = 10 * std::tan(glm::radians(30.0f));
    ExpectNear(cam->WorldToScreenPoint({0, top, 10}), {270, 960, 10}, 1e-2f);
    ExpectNear(cam->WorldToScreenPoint({0, -top, 10}), {270, 0, 10}, 1e-2f);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 270);
}

struct CameraSetup {
    std::string name;
    bool ortho;
    glm::vec3 position, euler;
    ViewportRect rect;
};

// The last setup combines yaw, roll and an off-centre viewport, so an error in axis order or
// viewport offset cannot cancel out.
const std::vector<CameraSetup> kSetups = {
    {"board view", true, {0, 30, -21}, {55, 0, 0}, {0, 0, 1, 1}},
    {"board view turned", true, {5, 30, -21}, {55, -30, 0}, {0, 0, 1, 1}},
    {"perspective board view", false, {0, 30, -21}, {55, 0, 0}, {0, 0, 1, 1}},
    {"perspective with viewport", false, {2, 12, -8}, {40, 20, 5}, {0.25f, 0.1f, 0.5f, 0.8f}},
};

Camera* Configure(const CameraSetup& s) {
    auto* o = GameObject::Create("camera");
    o->Transform().SetPosition(s.position);
    o->Transform().SetEulerAngles(s.euler);
    auto* cam = o->AddComponent<Camera>();
    cam->SetOrthographic(s.ortho);
    cam->SetOrthographicSize(17.5f);
    cam->SetRect(s.rect);
    return cam;
}

TEST_F(CameraTest, WorldToScreenAndBackAgreeWithTheScreenRay) {
    const std::vector<glm::vec3> points = {{0, 0, 0}, {4, 0.5f, 3}, {-6, 1, -5}, {3, 2, 12}};
    for (const auto& s : kSetups) {
        SCOPED_TRACE(s.name);
        // A new world for each setup, with the screen size set again because the fixture's size
        // belongs to its own world.
        World w;
        w.SetScreenSize(540, 960);
        Camera* cam = Configure(s);
        for (const glm::vec3& p : points) {
            glm::vec3 screen = cam->WorldToScreenPoint(p);
            // The way back needs the depth in screen.z; the pixel alone fixes a line, not a point.
            ExpectNear(cam->ScreenToWorldPoint(screen), p, 1e-3f);
            // The ray through that pixel passes through the point, ahead of its origin.
            Ray ray = cam->ScreenPointToRay(glm::vec2(screen));
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // With a unit direction, the dot product is the distance along the ray to the place
            // nearest the point, so what remains is how far the ray misses it.
            float along = glm::dot(p - ray.origin, ray.direction);
            EXPECT_GT(along, 0);
            EXPECT_LT(glm::length(ray.GetPoint(along) - p), 1e-3f);
        }
    }
}

TEST_F(CameraTest, ClickingABoxOnScreenRayCastsToThatBox) {
    for (const auto& s : kSetups) {
        SCOPED_TRACE(s.name);
        World w;
        w.SetScreenSize(540, 960);
        Camera* cam = Configure(s);
        // A 3x4 lot of car-sized boxes on the board, three units apart.
        std::vector<BoxCollider*> cars;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col) {
                auto* o = GameObject::Create("car");
                // Columns 0 to 2 give x -3, 0 and 3, and rows 0 to 3 give z -6, -2, 2 and 6, which
                // centres the lot on the origin.
                o->Transform().SetPosition({(col - 1) * 3.0f, 0.5f, (row - 1.5f) * 4.0f});
                cars.push_back(o->AddComponent<BoxCollider>(glm::vec3(1.5f, 1, 3)));
            }
        for (BoxCollider* car : cars) {
            glm::vec3 screen = cam->WorldToScreenPoint(car->WorldCenter());
            RaycastHit hit;
            // Asserted, because the collider in `hit` means nothing after a miss.
            ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(glm::vec2(screen)), hit, 1000));
            EXPECT_EQ(hit.collider, car);
        }
        // Screen right is world +x for a camera without yaw.
        if (s.euler.y == 0) {
            // A yaw of -30 or 20 degrees mixes world x and z on screen, so this holds for the
            // unturned setups alone.
            EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, cam->WorldToScreenPoint({0, 0, 0}).x);
            EXPECT_GT(cam->WorldToScreenPoint({0, 0, 1}).y, cam->WorldToScreenPoint({0, 0, 0}).y);
        }
    }
}

TEST_F(CameraTest, MainIsTheFirstActiveMainCameraElseTheFirstActiveCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* plain = MakeCamera({0, 0, 0}, {}, "plain");
    Camera* main = MakeCamera({0, 0, 0}, {}, "main");
    Camera* second = MakeCamera({0, 0, 0}, {}, "second main");
    // With no camera marked as main, the first one created wins.
    EXPECT_EQ(Camera::Main(), plain);
    main->SetMain(true);
    second->SetMain(true);
    EXPECT_EQ(Camera::Main(), main);
    main->GameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    // Disabling the component rules a camera out just as deactivating its object does.
    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), plain);
    plain->GameObject()->Destroy();
    // The destroyed camera is looked for after a step, which gives the removal time to take
    // effect.
    world.Step(1.0 / 60);
    EXPECT_EQ(Camera::Main(), nullptr);
    // SetMain is not called again, so the mark must have survived the time spent inactive.
    main->GameObject()->SetActive(true);
    EXPECT_EQ(Camera::Main(), main);
}

TEST_F(CameraTest, CamerasDrawInDepthOrder) {
    Camera* highlight = MakeCamera({0, 0, 0});
    highlight->SetDepth(1);
    highlight->SetClearFlags(CameraClear::DepthOnly);
    highlight->SetCullingMask(Layers::Bit(7));
    Camera* main = MakeCamera({0, 0, 0});
    main->SetDepth(-1);
    // Left at its default depth, which must tie with the explicit 0 below; ties keep creation
    // order. The highlight camera was made first but has depth 1, so it still comes last.
    Camera* alsoZero = MakeCamera({0, 0, 0});
    Camera* zero = MakeCamera({0, 0, 0});
    zero->SetDepth(0);
    std::vector<Camera*> expected{main, alsoZero, zero, highlight};
    EXPECT_EQ(Camera::AllByDepth(), expected);
    EXPECT_TRUE(highlight->Draws(7));
    EXPECT_FALSE(highlight->Draws(9));
}

}  // namespace
