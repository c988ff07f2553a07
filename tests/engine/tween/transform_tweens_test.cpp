/*
 * Plays rotation, scale, move, jump and punch tweens on a real Transform and checks the way taken
 * as well as the end. Values along the way are read after a partial run of frames or collected in
 * OnUpdate, with a linear ease where the expected value is a plain fraction of the way. End
 * positions and scales are compared exactly, as a finished tween must land on its target without
 * rounding drift; rotations get a tolerance.
 */
#include "engine/core/world.h"
#include "engine/tween/tweens.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct TransformTweensTest : ::testing::Test {
    World world;
    GameObject* object = GameObject::Create("model");
    Transform& t = object->Transform();
};

}  // namespace

TEST_F(TransformTweensTest, RotateToEulerAnglesEndsOnThem) {
    t.SetEulerAngles({0, 20, 0});
    Tweens::Rotate(t, {0, -30, 0}, 0.1f);
    world.RunFrames(6);
    // Angles read back in the 0 to 360 range, so -30 comes out as 330.
    ExpectNear(t.EulerAngles(), {0, 330, 0});
    EXPECT_NEAR(glm::dot(t.Forward(), glm::vec3(-0.5f, 0, 0.8660254f)), 1.0f, 1e-6f);
}

TEST_F(TransformTweensTest, RotateModesChooseTheWayRound) {
    // Fast takes the shorter arc: 0 to 270 goes back 90 and passes 315, and 540 counts as 180, so
    // half way is 90. FastBeyond360 travels the full difference: 0 to 540 passes 270.
    struct Case {
        float from, to;
        RotateMode mode;
        float middle;  // yaw half way
    } cases[] = {{350, 10, RotateMode::Fast, 0},           {10, 350, RotateMode::Fast, 0},
                 {0, 270, RotateMode::Fast, 315},          {0, 270, RotateMode::FastBeyond360, 135},
                 {0, 540, RotateMode::FastBeyond360, 270}, {0, 540, RotateMode::Fast, 90}};
    for (auto c : cases) {
        // The new World becomes the current one, so the object and its tween belong to it and are
        // stepped by it alone.
        World w;
        auto* o = GameObject::Create();
        o->Transform().SetLocalEulerAngles({0, c.from, 0});
        Tweens::LocalRotate(o->Transform(), {0, c.to, 0}, 1.0f, c.mode).SetEase(Ease::Linear);
        w.RunFrames(30);
        glm::quat expected = Transform::EulerToQuat({0, c.middle, 0});
        // A quaternion and its negative are the same rotation, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(o->Transform().LocalRotation(), expected)), 1.0f, 1e-5f)
            << c.from << " -> " << c.to;
    }
}

TEST_F(TransformTweensTest, LocalRotationUnderATurnedParent) {
    auto* barrier = GameObject::Create("barrier", &t);
    t.SetEulerAngles({0, 90, 0});
    int done = 0;
    Tweens::LocalRotate(barrier->Transform(), {0, 0, -90}, 0.35f).OnComplete([&] { ++done; });
    world.RunFrames(21);
    EXPECT_EQ(done, 1);
    ExpectNear(barrier->Transform().LocalEulerAngles(), {0, 0, 270});
    // Raised about its own z, which the parent has turned to the world's x.
    ExpectNear(barrier->Transform().Up(), {0, 0, -1});
}

TEST_F(TransformTweensTest, QuaternionRotationSlerps) {
    glm::quat to = Transform::EulerToQuat({0, 90, 0});
    Tweens::Rotate(t, to, 0.5f).SetEase(Ease::Linear);
    world.RunFrames(15);
    // Half of 90 degrees of yaw is 45, so x and z are both the square root of a half.
    ExpectNear(t.Forward(), {std::sqrt(0.5f), 0, std::sqrt(0.5f)});
    world.RunFrames(15);
    EXPECT_NEAR(std::abs(glm::dot(t.Rotation(), to)), 1.0f, 1e-6f);
}

TEST_F(TransformTweensTest, ScaleFromZeroWithBackOutOvershootsThenSettles) {
    t.SetLocalScale(glm::vec3(0.0f));
    float biggest = 0;
    Tweens::Scale(t, 1.0f, 0.3f).SetEase(Ease::OutBack).OnUpdate([&] {
        biggest = std::max(biggest, t.LocalScale().x);
    });
    world.RunFrames(30);
    // OutBack passes its target before settling; a peak of just 1 would mean the ease was not
    // applied.
    EXPECT_GT(biggest, 1.05f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
}

TEST_F(TransformTweensTest, PerAxisMovesLeaveTheOtherCoordinatesToOthers) {
    t.SetPosition({1, 2, 3});
    // Both tweens run on the same transform, so each must write only its own coordinate; writing a
    // whole position would undo the other's progress. After 15 frames x is half way from 1 to 5
    // and y has already arrived.
    Tweens::MoveX(t, 5, 0.5f).SetEase(Ease::Linear);
    Tweens::MoveY(t, -2, 0.25f).SetEase(Ease::Linear);
    world.RunFrames(15);
    ExpectNear(t.Position(), {3, -2, 3});
    world.RunFrames(15);
    EXPECT_EQ(t.Position(), glm::vec3(5, -2, 3));

    auto* model = GameObject::Create("body", &t);
    Tweens::LocalMoveY(model->Transform(), -1.5f, 0.5f);
    world.RunFrames(30);
    EXPECT_EQ(model->Transform().LocalPosition(), glm::vec3(0, -1.5f, 0));
}

TEST_F(TransformTweensTest, JumpHopsAndLandsOnTheTarget) {
    // Two hops of height 2 over a linear run: peaks at a quarter and three quarters.
    t.SetPosition({0, 1, 0});
    std::vector<glm::vec3> seen;
    Tweens::Jump(t, {8, 1, 0}, 2.0f, 2, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        seen.push_back(t.Position());
    });
    world.RunFrames(60);
    ASSERT_EQ(seen.size(), 60u);
    // Index i holds frame i + 1, so 14 is frame 15 of 60. The hop is added to the height of the
    // run: 1 + 2 = 3.
    ExpectNear(seen[14], {2, 3, 0});  // t = 0.25
    ExpectNear(seen[29], {4, 1, 0});  // t = 0.5: touching down between the hops
    ExpectNear(seen[44], {6, 3, 0});  // t = 0.75
    EXPECT_EQ(t.Position(), glm::vec3(8, 1, 0));

    // To a different height: lands exactly on it.
    Tweens::Jump(t, {0, 4, 2}, 2.5f, 1, 0.5f).SetEase(Ease::InSine);
    world.RunFrames(30);
    EXPECT_EQ(t.Position(), glm::vec3(0, 4, 2));
}

TEST_F(TransformTweensTest, PunchSwingsOutAlongThePunchAndComesBack) {
    t.SetLocalPosition({1, 0, 0});
    float furthest = 0;
    // A punch ends where it began, so only the recorded peak shows that it moved anything.
    Tweens::PunchPosition(t, {0, 0, 1}, 0.5f, 6).OnUpdate([&] {
        furthest = std::max(furthest, t.LocalPosition().z);
    });
    world.RunFrames(40);
    EXPECT_GT(furthest, 0.5f);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 0, 0));

    t.SetLocalScale(glm::vec3(1.0f));
    Tweens::PunchScale(t, glm::vec3(0.2f), 0.3f);
    world.RunFrames(5);
    EXPECT_NE(t.LocalScale(), glm::vec3(1.0f));
    world.RunFrames(20);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
}
