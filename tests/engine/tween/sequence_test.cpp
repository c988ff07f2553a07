/*
 * Checks how a sequence lays tweens, intervals and callbacks on one timeline and plays them as a
 * unit. Callbacks write names and frame numbers into a shared log, so one string comparison covers
 * order, timing and missing or repeated calls. RunFrames advances in steps of 1/60 s, which makes
 * 0.1 s six frames. Frame numbers keep counting through a test, so a second sequence in it logs
 * frames offset by those already run.
 */
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

struct SequenceTest : ::testing::Test {
    // Members are built in declaration order, so the world exists before GameObject::Create, which
    // is passed no world.
    World world;
    GameObject* object = GameObject::Create("mover");
    Transform& t = object->Transform();
    std::string log;

    int64_t Frame() const { return world.Clock().frameCount; }
    // Notes a name and the frame it happened in.
    std::function<void()> Note(const std::string& name) {
        // The name is copied because the callback runs after Note has returned; the frame is read
        // when it runs, not when it is made.
        return [this, name] { log += name + "@" + std::to_string(Frame()) + " "; };
    }
};

}  // namespace

TEST_F(SequenceTest, AppendedTweensPlayInTurnEachFromWhereThePreviousLeftOff) {
    auto& s = Tweens::Sequence();
    s.Append(Tweens::Move(t, {1, 0, 0}, 0.2f).SetEase(Ease::Linear).OnComplete(Note("a")))
        .Append(Tweens::Move(t, {1, 0, 2}, 0.3f).SetEase(Ease::Linear).OnComplete(Note("b")))
        .OnComplete(Note("seq"));
    EXPECT_NEAR(s.Length(), 0.5, 1e-6);
    world.RunFrames(6);
    EXPECT_NEAR(t.Position().x, 0.5f, 1e-4f);
    EXPECT_EQ(t.Position().z, 0.0f);
    world.RunFrames(12);  // 0.3 s: a third of the second move
    EXPECT_EQ(t.Position().x, 1.0f);
    EXPECT_NEAR(t.Position().z, 2.0f / 3, 1e-4f);
    world.RunFrames(20);
    EXPECT_EQ(log, "a@12 b@30 seq@30 ");
    EXPECT_EQ(t.Position(), glm::vec3(1, 0, 2));
    EXPECT_EQ(Tweens::Manager().ActiveCount(), 0);
}

TEST_F(SequenceTest, JoinInsertIntervalsAndCallbacksKeepTheirPlaces) {
    auto* other = GameObject::Create("other");
    auto& s = Tweens::Sequence();
    // Places before the prepend: Append starts the move at 0, Join starts the scale with it, and
    // the interval runs from the scale's end at 0.2 to 0.3. Insert takes a time on the timeline,
    // so the turn spans 0.1 to 0.15 and adds no length.
    s.AppendCallback(Note("start"))
        .Append(Tweens::Move(t, {1, 0, 0}, 0.1f).OnComplete(Note("move")))
        .Join(Tweens::Scale(other->Transform(), 2.0f, 0.2f).OnComplete(Note("scale")))
        .AppendInterval(0.1f)
        .AppendCallback(Note("cb"))
        .Insert(0.1f, Tweens::Rotate(t, {0, 90, 0}, 0.05f).OnComplete(Note("turn")))
        .PrependInterval(0.1f)
        .OnComplete(Note("seq"));
    // Prepending moved everything 0.1 s later: start at 0.1, move 0.2, turn 0.25, scale 0.3,
    // the callback after the interval at 0.4.
    EXPECT_NEAR(s.Length(), 0.4, 1e-6);
    world.RunFrames(40);
    EXPECT_EQ(log, "start@6 move@12 turn@15 scale@18 cb@24 seq@24 ");
    EXPECT_EQ(other->Transform().LocalScale(), glm::vec3(2.0f));
}

TEST_F(SequenceTest, ACallbackAtTheEndOfATweenRunsInItsFrameAfterIt) {
    // The callback sits at 0.1 s, exactly where the move ends; it must find the end value already
    // written, or it would log "short".
    Tweens::Sequence()
        .Append(Tweens::Move(t, {1, 0, 0}, 0.1f).OnComplete(Note("move")))
        .AppendCallback([&] { log += t.Position().x == 1.0f ? "there " : "short "; });
    world.RunFrames(10);
    EXPECT_EQ(log, "move@6 there ");
}

TEST_F(SequenceTest, KillingTheFirstTargetsTweensStopsTheTimelineAndItsCallbacks) {
    auto* other = GameObject::Create("other");
    auto& s = Tweens::Sequence();
    s.Append(Tweens::Move(t, {1, 0, 0}, 0.1f))
        .Append(Tweens::Move(other->Transform(), {0, 0, 1}, 0.1f))
        .AppendCallback(Note("cb"))
        .OnComplete(Note("seq"));
    // The sequence takes its target from the first child, so KillAll on that object finds the
    // whole timeline and counts it as one. Frame 3 is half way through the first move, so the
    // second has not begun.
    EXPECT_EQ(s.Target(), object);
    world.RunFrames(3);
    EXPECT_EQ(Tweens::KillAll(t), 1);
    world.RunFrames(30);
    EXPECT_EQ(log, "");
    EXPECT_EQ(other->Transform().Position(), glm::vec3(0.0f));
    EXPECT_EQ(Tweens::Manager().ActiveCount(), 0);
}

TEST_F(SequenceTest, AChildOfAnotherTargetFallsSilentWhenItsObjectGoesTheTimelinePlaysOn) {
    auto* other = GameObject::Create("other");
    Tweens::Sequence()
        .Append(Tweens::Move(t, {1, 0, 0}, 0.1f))
        .Join(Tweens::Move(other->Transform(), {0, 0, 1}, 0.2f).OnComplete(Note("other")))
        .AppendCallback(Note("cb"))
        .OnComplete(Note("seq"));
    world.RunFrames(3);
    other->Destroy();
    world.RunFrames(30);
    // The silenced child still holds its 0.2 s on the timeline, so the callback stays at frame 12
    // instead of moving up to 6.
    EXPECT_EQ(log, "cb@12 seq@12 ");
    EXPECT_EQ(t.Position(), glm::vec3(1, 0, 0));

    // Killing a target's tweens silences it inside a sequence the same way.
    log.clear();
    auto* third = GameObject::Create("third");
    Tweens::Sequence()
        .Append(Tweens::Move(t, {2, 0, 0}, 0.1f))
        .Join(Tweens::Move(third->Transform(), {0, 0, 1}, 0.2f).OnComplete(Note("third")))
        .OnComplete(Note("seq"));
    world.RunFrames(3);
    // Zero, because a nested tween is not counted as killed, yet it stops moving its object from
    // here on.
    EXPECT_EQ(Tweens::KillAll(third), 0);
    glm::vec3 held = third->Transform().Position();
    world.RunFrames(20);
    // 33 frames had run before this sequence was made, and its 0.2 s adds 12.
    EXPECT_EQ(log, "seq@45 ");
    EXPECT_EQ(third->Transform().Position(), held);
}

TEST_F(SequenceTest, KillWithCompleteFastForwardsInOrder) {
    auto& s = Tweens::Sequence();
    s.Append(Tweens::Move(t, {1, 0, 0}, 1.0f).OnComplete(Note("a")))
        .AppendCallback(Note("cb"))
        .Append(Tweens::Scale(t, 3.0f, 1.0f).OnComplete(Note("b")))
        .OnComplete(Note("seq"));
    world.RunFrames(2);
    // Children that have not begun are completed too, in timeline order, so every entry carries
    // the current frame, 2.
    s.Kill(true);
    EXPECT_EQ(log, "a@2 cb@2 b@2 seq@2 ");
    EXPECT_EQ(t.Position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(t.LocalScale(), glm::vec3(3.0f));
}

TEST_F(SequenceTest, LoopingTimelines) {
    // Restart: every pass starts the children from their first start values again.
    auto& r = Tweens::Sequence();
    r.Append(Tweens::Move(t, {1, 0, 0}, 0.1f).SetEase(Ease::Linear))
        .AppendCallback(Note("r"))
        .SetLoops(3)
        .OnComplete(Note("done"));
    world.RunFrames(9);  // half way through the second pass
    EXPECT_NEAR(t.Position().x, 0.5f, 1e-4f);
    world.RunFrames(20);
    EXPECT_EQ(log, "r@6 r@12 r@18 done@18 ");

    // Yoyo: the second pass plays backwards, ending where the first began.
    log.clear();
    auto* o = GameObject::Create();
    // Made after frame 29; two passes of 0.2 s take 24 frames, hence 53 below.
    Tweens::Sequence()
        .Append(Tweens::Move(o->Transform(), {0, 2, 0}, 0.1f).SetEase(Ease::Linear))
        .Append(Tweens::Move(o->Transform(), {0, 2, 2}, 0.1f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete(Note("yoyo"));
    world.RunFrames(15);  // 0.25 s: a quarter of the way back
    EXPECT_NEAR(o->Transform().Position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(o->Transform().Position().z, 1.0f, 1e-4f);
    world.RunFrames(15);
    EXPECT_EQ(log, "yoyo@53 ");
    EXPECT_EQ(o->Transform().Position(), glm::vec3(0.0f));
}

TEST_F(SequenceTest, RefusesTweensItCannotPlace) {
    auto& started = Tweens::Move(t, {1, 0, 0}, 0.5f);
    world.Step(1.0 / 60);
    auto& s = Tweens::Sequence();
    auto& speed = Tweens::Move(t, {1, 0, 0}, 5.0f).SetSpeedBased();
    // All three are refused: one has started, one is speed based and gets its duration from the
    // distance found at its start, and the last is the sequence itself. The length stays 0 and the
    // refused tweens stay on their own.
    s.Append(started).Append(speed).Append(s);
    EXPECT_EQ(s.Length(), 0.0);
    EXPECT_FALSE(s.IsStarted());
    EXPECT_FALSE(started.IsNested());
    EXPECT_FALSE(speed.IsNested());

    auto& inner = Tweens::Sequence();
    auto& outer = Tweens::Sequence();
    outer.Append(inner);
    inner.Append(outer);  // would contain itself
    EXPECT_FALSE(outer.IsNested());
}

TEST_F(SequenceTest, DelayedCallRunsOnceAfterItsDelay) {
    // Due on frame 15; the 15 frames after it would expose a second call.
    Tweens::DelayedCall(0.25f, Note("later"));
    world.RunFrames(30);
    EXPECT_EQ(log, "later@15 ");
}
