#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "support/expect_near.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using test_support::ExpectNear;

struct PathTweenTest : ::testing::Test {
    World world;
    GameObject* object = GameObject::Create("car");
    Transform& t = object->Transform();
    int64_t Frame() const { return world.Clock().frameCount; }
};

}  // namespace

TEST_F(PathTweenTest, LinearPathStartsWhereTheObjectIsAndMovesEvenlyByLength) {
    // From the origin: 1 unit along x, then 3 along z. Half the time is 2 units along.
    int64_t done = -1;
    auto& p =
        Tweens::MovePath(t, {{1, 0, 0}, {1, 0, 3}}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
            done = Frame();
        });
    world.RunFrames(15);
    ExpectNear(t.Position(), {1, 0, 1});
    EXPECT_FLOAT_EQ(p.Path().Length(), 4.0f);
    world.RunFrames(15);
    EXPECT_EQ(done, 30);
    EXPECT_EQ(t.Position(), glm::vec3(1, 0, 3));
}

TEST_F(PathTweenTest, SpeedBasedPathTakesItsLengthOverTheSpeed) {
    // Length 3 + 4 = 7 at 14 units per second: half a second.
    int64_t done = -1;
    Tweens::MovePath(t, {{3, 0, 0}, {3, 0, 4}}, 14.0f)
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .OnComplete([&] { done = Frame(); });
    world.RunFrames(40);
    EXPECT_EQ(done, 30);
}

TEST_F(PathTweenTest, LookAheadFacesAlongThePath) {
    // Along +x, then a corner, then along +z.
    std::vector<glm::vec3> facing;
    Tweens::MovePath(t, {{5, 0, 0}, {5, 0, 5}}, 1.0f)
        .SetEase(Ease::Linear)
        .SetLookAt(0.01f)
        .OnUpdate([&] { facing.push_back(t.Forward()); });
    world.RunFrames(60);
    ASSERT_EQ(facing.size(), 60u);
    ExpectNear(facing[10], {1, 0, 0});     // first leg
    ExpectNear(facing[45], {0, 0, 1});     // second leg
    ExpectNear(facing.back(), {0, 0, 1});  // at the end it keeps facing along the last stretch
    ExpectNear(t.Up(), {0, 1, 0});
}

TEST_F(PathTweenTest, BackwardFacingAxisBacksAlongThePath) {
    Tweens::MovePath(t, {{0, 0, -4}}, 0.5f).SetLookAt(0.01f, {0, 0, -1});
    world.RunFrames(10);
    ExpectNear(t.Forward(), {0, 0, 1});  // its back points the way it travels
    EXPECT_LT(t.Position().z, 0.0f);
}

TEST_F(PathTweenTest, LockedAxisKeepsItsCoordinate) {
    t.SetPosition({0, 0.5f, 0});
    std::vector<float> heights;
    Tweens::MovePath(t, {{2, 3, 0}, {4, -1, 2}, {6, 0, 6}}, 0.5f, PathType::CatmullRom, 20)
        .SetLockPosition(Axis::Y)
        .SetLookAt(0.01f)
        .OnUpdate([&] {
            heights.push_back(t.Position().y);
            // Facing stays level too: the look-ahead point is locked the same way.
            EXPECT_NEAR(t.Forward().y, 0.0f, 1e-4f);
        });
    world.RunFrames(40);
    ASSERT_FALSE(heights.empty());
    for (float h : heights)
        EXPECT_EQ(h, 0.5f);
    EXPECT_EQ(t.Position(), glm::vec3(6, 0.5f, 6));
}

TEST_F(PathTweenTest, CatmullRomPathPassesThroughItsPointsSmoothly) {
    std::vector<glm::vec3> pts = {{2, 0, 0}, {2, 0, 2}, {0, 0, 4}};
    auto& p = Tweens::MovePath(t, pts, 1.0f, PathType::CatmullRom, 10);
    world.Step(1.0 / 60);
    const auto& samples = p.Path().Samples();
    EXPECT_EQ(samples.size(), 31u);  // the start and ten samples for each of three segments
    for (auto& w : pts) {
        float nearest = 1e9f;
        for (auto& s : samples)
            nearest = std::min(nearest, glm::length(s - w));
        EXPECT_LT(nearest, 1e-5f);
    }
    // Smooth: the corner at (2, 0, 0) is rounded, not a right angle.
    EXPECT_GT(p.Path().Length(), 2.0f + 2.0f + std::sqrt(8.0f));
}

TEST_F(PathTweenTest, BezierPathsRunFromStartToEnd) {
    // Given with its start: the object starts there, wherever it was.
    t.SetPosition({9, 9, 9});
    std::vector<glm::vec3> withStart = {{0, 0, 0},  {0, 0, 2},  {4, 0, 2}, {4, 0, 0},
                                        {4, 0, -2}, {8, 0, -2}, {8, 0, 0}};
    std::vector<glm::vec3> seen;
    Tweens::MovePath(t, withStart, 0.5f, PathType::CubicBezier, 16).OnUpdate([&] {
        seen.push_back(t.Position());
    });
    world.RunFrames(40);
    ASSERT_FALSE(seen.empty());
    EXPECT_LT(glm::length(seen.front()), 1.0f);
    EXPECT_EQ(t.Position(), glm::vec3(8, 0, 0));
    // The first half bulges to +z, the second to -z.
    float maxZ = 0, minZ = 0;
    for (auto& p : seen) {
        maxZ = std::max(maxZ, p.z);
        minZ = std::min(minZ, p.z);
    }
    EXPECT_NEAR(maxZ, 1.5f, 0.1f);  // a cubic with both controls at 2 peaks at 3/4 of that
    EXPECT_NEAR(minZ, -1.5f, 0.1f);

    // Given without its start: it starts from the object.
    auto* o = GameObject::Create();
    o->Transform().SetPosition({1, 0, 0});
    auto& p = Tweens::MovePath(o->Transform(), {{1, 0, 1}, {3, 0, 1}, {3, 0, 0}}, 0.2f,
                               PathType::CubicBezier);
    world.Step(1.0 / 60);
    EXPECT_EQ(p.Path().Samples().front(), glm::vec3(1, 0, 0));
    world.RunFrames(20);
    EXPECT_EQ(o->Transform().Position(), glm::vec3(3, 0, 0));
}

TEST_F(PathTweenTest, ClosedPathComesBackToItsStart) {
    t.SetPosition({0, 0, 0});
    auto& p = Tweens::MovePath(t, {{2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, 0.4f).SetEase(Ease::Linear);
    p.SetClosed();
    world.RunFrames(12);  // half way round a square of side 2
    ExpectNear(t.Position(), {2, 0, 2});
    world.RunFrames(20);
    EXPECT_EQ(t.Position(), glm::vec3(0.0f));
}

TEST_F(PathTweenTest, LocalPathFollowsTheParent) {
    auto* parent = GameObject::Create("lot");
    parent->Transform().SetPosition({10, 0, 0});
    parent->Transform().SetEulerAngles({0, 90, 0});
    t.SetParent(&parent->Transform(), false);
    Tweens::LocalMovePath(t, {{0, 0, 2}}, 0.2f).SetEase(Ease::Linear).SetLookAt(0.01f);
    world.RunFrames(6);
    ExpectNear(t.LocalPosition(), {0, 0, 1});
    ExpectNear(t.Position(), {11, 0, 0});  // the parent's +z is the world's +x
    ExpectNear(t.Forward(), {1, 0, 0});
}
