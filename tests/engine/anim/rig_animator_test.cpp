#include "engine/anim/rig_animator.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// One bone keyed by two animations: "move" (1 s, x 0 -> 100, linear) and "spin" (0.5 s,
// rotation 0 -> 90 out-quad), and "empty" with no keys and no length.
std::shared_ptr<RigData> TestRig() {
    auto rig = std::make_shared<RigData>();
    rig->name = "test";
    RigBone root;
    root.name = "root";
    root.position = {5, 0};
    rig->bones.push_back(root);
    RigAnimation move{"move", 1.0f, {{0, RigChannel::Translate, {{0, {0, 0}}, {1, {100, 0}}}}}};
    RigAnimation spin{
        "spin", 0.5f, {{0, RigChannel::Rotate, {{0, {0, 0}, Ease::OutQuad}, {0.5f, {90, 0}}}}}};
    rig->animations = {move, spin, RigAnimation{"empty", 0.0f, {}}};
    return rig;
}

}  // namespace

TEST(RigSampling, KeysAreHeldAtTheEndsAndEasedBetween) {
    RigTimeline tl{0,
                   RigChannel::Rotate,
                   {{0.5f, {10, 0}, Ease::Linear},
                    {1.5f, {30, 0}, Ease::OutQuad},
                    {2.5f, {50, 0}, Ease::InBack},
                    {3.5f, {0, 0}}}};
    struct Case {
        float t;
        float want;
    } cases[] = {
        {0.0f, 10},                                       // before the first key
        {1.0f, 20},                                       // linear half way
        {2.0f, 30 + 20 * Evaluate(Ease::OutQuad, 0.5f)},  // out-quad: 0.75 of the way
        {3.0f, 50 - 50 * Evaluate(Ease::InBack, 0.5f)},   // in-back dips below its start
        {3.5f, 0},                                        // on the last key
        {9.0f, 0},                                        // held after it
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SampleTimeline(tl, c.t).x, c.want, 1e-4f) << c.t;
    EXPECT_NEAR(Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.5f), 0.0f);
}

TEST(RigSampling, PosesOffsetRotationAndPositionAndPassAlphaDown) {
    auto rig = TestRig();
    RigBone child;
    child.name = "child";
    child.parent = 0;
    child.position = {10, 0};
    child.alpha = 0.5f;
    rig->bones.push_back(child);
    std::vector<BonePose> poses;
    SetupPose(*rig, poses);
    ApplyAnimation(*rig, *rig->FindAnimation("move"), 0.5f, poses);
    EXPECT_NEAR(poses[0].position.x, 55.0f, 1e-4f);  // setup 5 plus 50
    poses[0].rotation = 90.0f;
    poses[0].alpha = 0.5f;
    std::vector<glm::mat3> world;
    std::vector<float> alpha;
    WorldTransforms(*rig, poses, world, alpha);
    // The child 10 along the parent's x, turned a quarter: straight up from the parent.
    glm::vec3 p = world[1] * glm::vec3(0, 0, 1);
    EXPECT_NEAR(p.x, 55.0f, 1e-3f);
    EXPECT_NEAR(p.y, 10.0f, 1e-3f);
    EXPECT_NEAR(alpha[1], 0.25f, 1e-6f);
}

TEST(RigAnimatorTest, OnceHoldsTheLastFrameAndLoopWrapsCallingBackEachPass) {
    RigAnimator a;
    a.SetRig(TestRig());
    int done = 0, general = 0;
    std::string lastName;
    a.onComplete = [&](int track, const std::string& name) {
        ++general;
        lastName = name;
        EXPECT_EQ(track, 0);
    };
    ASSERT_TRUE(a.SetAnimation(0, "move", false, [&] { ++done; }));
    a.Update(0.6f);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(a.IsComplete(0));
    a.Update(0.6f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(general, 1);
    EXPECT_EQ(lastName, "move");
    EXPECT_TRUE(a.IsComplete(0));
    a.Update(5.0f);
    EXPECT_EQ(done, 1);  // once only
    std::vector<BonePose> poses;
    a.Pose(poses);
    EXPECT_NEAR(poses[0].position.x, 105.0f, 1e-4f);

    done = 0;
    a.SetAnimation(0, "move", true, [&] { ++done; });
    a.Update(0.75f);
    a.Update(0.5f);  // 1.25 s: one pass done, a quarter into the next
    EXPECT_EQ(done, 1);
    a.Pose(poses);
    EXPECT_NEAR(poses[0].position.x, 5.0f + 25.0f, 1e-3f);
    a.Update(2.0f);  // a long step finishes two more passes
    EXPECT_EQ(done, 3);
    EXPECT_TRUE(a.IsLooping(0));
    EXPECT_FALSE(a.IsComplete(0));

    // A looping animation with no length ends once a step instead of spinning.
    done = 0;
    a.SetAnimation(0, "empty", true, [&] { ++done; });
    a.Update(0.1f);
    EXPECT_EQ(done, 1);
}

TEST(RigAnimatorTest, QueuedAnimationsFollowInOrderAndSetEmptiesTheQueue) {
    RigAnimator a;
    a.SetRig(TestRig());
    std::vector<std::string> ended;
    a.onComplete = [&](int, const std::string& name) { ended.push_back(name); };
    // What a reward view does: clear, then "spin" once and "move" looping after it.
    a.ClearTrack(0);
    ASSERT_TRUE(a.AddAnimation(0, "spin", false));
    EXPECT_EQ(a.Current(0), "spin");  // an empty track starts at once
    ASSERT_TRUE(a.AddAnimation(0, "move", true));
    EXPECT_EQ(a.Current(0), "spin");
    a.Update(0.6f);
    EXPECT_EQ(ended, std::vector<std::string>{"spin"});
    EXPECT_EQ(a.Current(0), "move");
    EXPECT_NEAR(a.TrackTime(0), 0.1f, 1e-5f);  // the leftover carries into the next
    a.Update(1.0f);
    EXPECT_EQ(a.Current(0), "move");
    EXPECT_EQ(ended.size(), 2u);

    // A delay waits after the end of the one before, holding the new one's first frame.
    a.SetAnimation(0, "spin", false);
    a.AddAnimation(0, "move", false, 0.5f);
    a.Update(0.75f);
    EXPECT_EQ(a.Current(0), "move");
    EXPECT_NEAR(a.TrackTime(0), -0.25f, 1e-5f);
    std::vector<BonePose> poses;
    a.Pose(poses);
    EXPECT_NEAR(poses[0].position.x, 5.0f, 1e-4f);

    // Set replaces and forgets the queue; clearing goes back to the setup pose.
    a.SetAnimation(0, "spin", false);
    a.AddAnimation(0, "move", false);
    a.SetAnimation(0, "spin", false);
    a.Update(0.6f);
    EXPECT_EQ(a.Current(0), "spin");
    EXPECT_TRUE(a.IsComplete(0));
    a.ClearTrack(0);
    EXPECT_EQ(a.Current(0), "");
    a.Pose(poses);
    EXPECT_EQ(poses[0].rotation, 0.0f);
    // Queued behind a finished once animation, the next one starts at once.
    a.SetAnimation(0, "spin", false);
    a.Update(1.0f);
    a.AddAnimation(0, "move", false);
    EXPECT_EQ(a.Current(0), "move");
}

TEST(RigAnimatorTest, TracksLayerUnknownNamesAreRefusedAndCallbacksMayReplaceTheTrack) {
    RigAnimator a;
    a.SetRig(TestRig());
    a.SetAnimation(0, "move", true);
    a.SetAnimation(1, "spin", false);
    a.Update(0.5f);
    std::vector<BonePose> poses;
    a.Pose(poses);
    EXPECT_NEAR(poses[0].position.x, 55.0f, 1e-3f);
    EXPECT_NEAR(poses[0].rotation, 90.0f, 1e-3f);

    std::vector<std::string> warnings;
    int id = Log::AddListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warn)
            warnings.push_back(line);
    });
    EXPECT_FALSE(a.SetAnimation(0, "dance", false));
    Log::RemoveListener(id);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("dance"), std::string::npos);
    EXPECT_NE(warnings[0].find("test"), std::string::npos);
    EXPECT_EQ(a.Current(0), "move");  // what played goes on

    // A completion callback that starts another animation on the same track wins over the queue.
    a.SetAnimation(0, "spin", false, [&] { a.SetAnimation(0, "move", false); });
    a.AddAnimation(0, "spin", true);
    a.Update(0.6f);
    EXPECT_EQ(a.Current(0), "move");
    EXPECT_FALSE(a.IsLooping(0));
}
