/*
 * Pins down the life of a single tween: when it starts, which value it shows on a given frame,
 * when it completes, and what killing, pausing, looping or losing its target does to it. Tests
 * make a tween, step the world a counted number of frames and compare values and completion
 * frames. Most run at 60 Hz, so seconds times 60 gives the frame: 0.25 s ends on frame 15. The
 * rule behind many checks is that the end value is written first and OnComplete then runs once, or
 * not at all after a plain kill.
 */
#include "engine/tween/tweens.h"

#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The same step that RunFrames takes, so single steps and runs add up: one Step and then RunFrames
// count as one stretch of frames.
constexpr double kFrame = 1.0 / 60.0;

struct TweenTest : ::testing::Test {
    World world;
    GameObject* object = GameObject::Create("mover");
    Transform& t = object->Transform();

    int64_t Frame() const { return world.Clock().frameCount; }
};

// Starts a tween from its own Update, so the tween is made during a frame.
struct Starter : Behaviour {
    glm::vec3 to{1, 0, 0};
    // Stays -1 until the tween completes, so a tween that never finishes can't pass for one that
    // finished on an early frame.
    int64_t completedAt = -1;
    bool started = false;
    void Update() override {
        // Update runs each frame; without this guard a new tween would be made every time and
        // completedAt overwritten.
        if (started)
            return;
        started = true;
        // The lambda holds this, so the component has to outlive the tween.
        Tweens::Move(Transform(), to, 0.25f).OnComplete([this] {
            completedAt = World::Current().Clock().frameCount;
        });
    }
};

}  // namespace

TEST_F(TweenTest, MoveEndsExactlyAtItsDurationAndCompletesOnceAfterTheValueIsSet) {
    // 0.25 s ends on frame 15 at 60 Hz, between frames 12 and 13 at 50 Hz.
    struct Case {
        // 0.25 s is 12.5 steps of 1/50, 2.5 steps of 0.1 and 7.5 steps of 1/30. A tween that ends
        // between frames completes on the later one, giving 13, 3 and 8.
        double step;
        int64_t frame;
    } cases[] = {{1.0 / 60, 15}, {1.0 / 50, 13}, {0.1, 3}, {1.0 / 30, 8}};
    const glm::vec3 to{3.3f, -1.7f, 0.1f};
    for (auto c : cases) {
        World w;
        auto* o = GameObject::Create();
        o->Transform().SetPosition({1, 2, 3});
        int calls = 0;
        int64_t frame = -1;
        glm::vec3 seen{0.0f};
        Tweens::Move(o->Transform(), to, 0.25f).OnComplete([&] {
            ++calls;
            frame = w.Clock().frameCount;
            seen = o->Transform().Position();
        });
        // Stops one step short of the end, to prove that the tween doesn't complete early.
        for (int i = 0; i < c.frame - 1; ++i)
            w.Step(c.step);
        EXPECT_EQ(calls, 0) << "step " << c.step;
        EXPECT_NE(o->Transform().Position(), to);
        // Many more steps than the tween needs, so a second completion would be counted.
        for (int i = 0; i < 20; ++i)
            w.Step(c.step);
        EXPECT_EQ(calls, 1) << "step " << c.step;
        EXPECT_EQ(frame, c.frame) << "step " << c.step;
        // Compared exactly: an end value worked out as start plus difference could miss the target
        // by a rounding step.
        EXPECT_EQ(seen, to) << "step " << c.step;
        EXPECT_EQ(w.Get<TweenManager>().ActiveCount(), 0);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheEaseShapesTheMotion) {
    auto& a = Tweens::Move(t, {4, 0, 0}, 0.5f);
    EXPECT_EQ(a.GetEase(), Ease::OutQuad);
    // OutQuad at half time gives 1 - 0.5 * 0.5 = 0.75, and 0.75 of 4 is 3.
    world.RunFrames(15);  // half way in time, three quarters of the way
    EXPECT_NEAR(t.Position().x, 3.0f, 1e-4f);

    auto* other = GameObject::Create();
    Tweens::Move(other->Transform(), {4, 0, 0}, 0.5f).SetEase(Ease::Linear);
    world.RunFrames(15);
    EXPECT_NEAR(other->Transform().Position().x, 2.0f, 1e-4f);
}

TEST_F(TweenTest, TweenMadeDuringAFrameCountsFromTheNextFrame) {
    // As a routine's wait does: made on frame 1, 0.25 s later is frame 16.
    auto* s = GameObject::Create()->AddComponent<Starter>();
    world.RunFrames(30);
    // The tween's 15 frames are 2 to 16; counting the frame that made it would give 15.
    EXPECT_EQ(s->completedAt, 16);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    int64_t done = -1;
    Tweens::Move(t, {0, 0, 10}, 0.25f).SetDelay(0.5f).SetEase(Ease::Linear).OnComplete([&] {
        done = Frame();
    });
    world.RunFrames(20);
    // Moved by something else during the delay: the tween starts from there.
    t.SetPosition({0, 0, 6});
    world.RunFrames(10);
    // Frame 30 uses up the delay and nothing more, so the position set at frame 20 still stands.
    // The move then covers 6 to 10, not 0 to 10.
    EXPECT_EQ(t.Position(), glm::vec3(0, 0, 6));
    world.RunFrames(15);  // the 0.25 s move itself
    EXPECT_EQ(done, 45);
    EXPECT_EQ(t.Position(), glm::vec3(0, 0, 10));
}

TEST_F(TweenTest, SpeedBasedTakesDistanceOverSpeed) {
    t.SetPosition({1, 0, 1});
    int64_t done = -1;
    // SetSpeedBased turns the third argument from seconds into units per second. The duration is
    // checked after one step because it depends on the start position, which is read when the
    // tween starts.
    auto& tw =
        Tweens::Move(t, {1, 0, 11}, 20.0f).SetSpeedBased().OnComplete([&] { done = Frame(); });
    world.Step(kFrame);
    EXPECT_DOUBLE_EQ(tw.Duration(), 0.5);  // 10 units at 20 per second
    world.RunFrames(40);
    EXPECT_EQ(done, 30);

    // Nothing to travel: done on its first frame.
    int64_t zero = -1;
    Tweens::Move(t, t.Position(), 5.0f).SetSpeedBased().OnComplete([&] { zero = Frame(); });
    world.Step(kFrame);
    EXPECT_EQ(zero, Frame());
}

TEST_F(TweenTest, KilledTweensNeverComplete) {
    int completed = 0;
    auto count = [&] { ++completed; };
    Tweens::Move(t, {1, 0, 0}, 0.2f).OnComplete(count);
    Tweens::Scale(t, 2.0f, 0.2f).OnComplete(count);
    auto* other = GameObject::Create();
    // A handle can still be asked about its tween after the tween has ended, as is done below.
    TweenHandle kept = Tweens::Move(other->Transform(), {5, 0, 0}, 0.2f);
    world.RunFrames(3);
    EXPECT_TRUE(Tweens::IsTweening(t));
    // Two, for the move and the scale on t; the tween on the other object is neither counted nor
    // stopped.
    EXPECT_EQ(Tweens::KillAll(t), 2);
    EXPECT_FALSE(Tweens::IsTweening(t));
    glm::vec3 stoppedAt = t.Position();
    world.RunFrames(30);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(t.Position(), stoppedAt);
    EXPECT_FALSE(kept.IsActive());  // ran to its end untouched
    EXPECT_EQ(other->Transform().Position(), glm::vec3(5, 0, 0));

    TweenHandle h = Tweens::Move(t, {9, 0, 0}, 1.0f).OnComplete(count);
    world.RunFrames(2);
    h.Kill();
    // 90 frames run well past the 1 s the move would have needed, so a late completion would show.
    world.RunFrames(90);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(h.IsActive());
    h.Kill(true);  // on a dead handle: nothing
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCompletesOnce) {
    int completed = 0;
    glm::vec3 seen{0.0f};
    Tweens::Move(t, {2, 0, 0}, 1.0f).SetDelay(0.5f).OnComplete([&] {
        ++completed;
        seen = t.Position();
    });
    world.RunFrames(2);  // still in its delay
    // Completing from inside the delay skips the rest of it, writes the end value and then calls
    // OnComplete, which is why seen holds the target.
    EXPECT_EQ(Tweens::KillAll(object, true), 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(seen, glm::vec3(2, 0, 0));
    // The delay and the move together would end on frame 90; running past it shows that nothing
    // completes a second time.
    world.RunFrames(90);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::Manager().ActiveCount(), 0);
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensSilently) {
    int completed = 0;
    float alpha = 1.0f;
    auto* owner = GameObject::Create("fader");
    TweenHandle move = Tweens::Move(t, {1, 0, 0}, 0.3f).OnComplete([&] { ++completed; });
    // The accessors touch only a local float; naming owner as the target is what ties the fade to
    // that object's life.
    Tweens::Fade(
        owner, [&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.3f)
        .OnComplete([&] { ++completed; });
    world.RunFrames(3);
    object->Destroy();
    owner->Destroy();
    world.RunFrames(30);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(Tweens::Manager().ActiveCount(), 0);
    // Still above 0, so the fade stopped part way and did not jump to its end value.
    EXPECT_GT(alpha, 0.0f);
}

TEST_F(TweenTest, UnscaledTweensPlayAtTimeScaleZeroScaledOnesWait) {
    auto* ui = GameObject::Create("panel");
    int64_t uiDone = -1;
    // SetUpdate(true) makes the tween run on unscaled time, so its 0.4 s still end on frame 24
    // while the world's time stands still.
    Tweens::Scale(ui->Transform(), 0.0f, 0.4f).SetUpdate(true).OnComplete([&] {
        uiDone = Frame();
    });
    Tweens::Move(t, {1, 0, 0}, 0.4f);
    world.SetTimeScale(0);
    world.RunFrames(30);
    EXPECT_EQ(uiDone, 24);
    EXPECT_EQ(ui->Transform().LocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(t.Position(), glm::vec3(0.0f));
    EXPECT_TRUE(Tweens::IsTweening(t));
    world.SetTimeScale(1);
    // The full 24 frames are needed here: the 30 frames at time scale 0 gave the move no time at
    // all.
    world.RunFrames(24);
    EXPECT_EQ(t.Position(), glm::vec3(1, 0, 0));
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    auto& tw = Tweens::Move(t, {6, 0, 0}, 0.5f).SetEase(Ease::Linear);
    TweenHandle h = tw;
    world.RunFrames(10);
    h.Pause();
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    // A paused tween is active but doesn't count as tweening, so IsTweening alone can't tell
    // whether a tween still exists.
    EXPECT_FALSE(Tweens::IsTweening(t));
    world.RunFrames(30);
    // 10 of 30 frames had played, a third of 6; the 30 paused frames add nothing, and 20 more
    // finish the move.
    EXPECT_NEAR(t.Position().x, 2.0f, 1e-4f);
    h.Play();
    world.RunFrames(20);
    EXPECT_EQ(t.Position().x, 6.0f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, LoopsRestartYoyoAndForever) {
    // One loop is 10 frames. An even number of yoyo passes ends at the start value and an odd
    // number at the target. With -1 loops the tween never completes, so its endX is not compared.
    struct Case {
        int loops;
        LoopType type;
        float endX;
        int64_t doneFrame;  // -1: never
    } cases[] = {{3, LoopType::Restart, 1.0f, 30},
                 {2, LoopType::Yoyo, 0.0f, 20},
                 {3, LoopType::Yoyo, 1.0f, 30},
                 {-1, LoopType::Yoyo, 0.0f, -1}};
    for (auto c : cases) {
        World w;
        auto* o = GameObject::Create();
        int64_t done = -1;
        TweenHandle h = Tweens::Move(o->Transform(), {1, 0, 0}, 1.0f / 6.0f)
                            .SetEase(Ease::Linear)
                            .SetLoops(c.loops, c.type)
                            .OnComplete([&] { done = w.Clock().frameCount; });
        w.RunFrames(5);  // half of the first loop
        EXPECT_NEAR(o->Transform().Position().x, 0.5f, 1e-4f);
        w.RunFrames(7);  // 0.2 s: a fifth into the second loop
        // Frame 12 is two frames into the second loop: 0.2 after a restart, 1 - 0.2 on the way
        // back.
        float second = c.type == LoopType::Restart ? 0.2f : 0.8f;
        EXPECT_NEAR(o->Transform().Position().x, second, 1e-4f) << c.loops;
        w.RunFrames(28);
        EXPECT_EQ(done, c.doneFrame) << c.loops;
        if (c.doneFrame > 0) {
            EXPECT_EQ(o->Transform().Position().x, c.endX) << c.loops;
        }
        EXPECT_EQ(h.IsActive(), c.doneFrame < 0);
    }
}

TEST_F(TweenTest, OnUpdateSeesEachFramesValueAndRunsBeforeOnComplete) {
    std::vector<float> xs;
    std::string order;
    Tweens::Move(t, {1, 0, 0}, 0.05f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] {
            xs.push_back(t.Position().x);
            order += 'u';
        })
        .OnComplete([&] { order += 'c'; });
    world.RunFrames(5);
    // 0.05 s is three frames. The last update already sees the end value, and the two spare frames
    // must add no calls.
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs[0], 1.0f / 3, 1e-4f);
    EXPECT_EQ(xs[2], 1.0f);
    EXPECT_EQ(order, "uuuc");
}

TEST_F(TweenTest, ATweenCanFinishItselfFromItsOwnUpdate) {
    int completed = 0;
    // Declared ahead of the tween so that the lambda can capture it by reference. OnUpdate first
    // runs when the world is stepped, by which time h has been assigned.
    TweenHandle h;
    h = Tweens::Move(t, {4, 0, 0}, 1.0f)
            .OnUpdate([&] {
                if (t.Position().x > 1.0f)
                    h.Kill(true);
            })
            .OnComplete([&] { ++completed; });
    world.RunFrames(60);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(t.Position(), glm::vec3(4, 0, 0));
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, ACompletionCanChainTheNextTween) {
    // "Move there, then come back": the second tween starts from the end of the first.
    int64_t back = -1;
    Tweens::Move(t, {2, 0, 0}, 0.1f).OnComplete([&] {
        // Runs inside the completion of one of t's own tweens. It has to come before the new Move,
        // or it would kill that one too.
        Tweens::KillAll(t);
        Tweens::Move(t, {0, 0, 0}, 0.1f).OnComplete([&] { back = Frame(); });
    });
    world.RunFrames(6);
    EXPECT_EQ(t.Position(), glm::vec3(2, 0, 0));
    world.RunFrames(10);
    // The second move is made during frame 6 and counts from frame 7, so its six frames end on 12.
    EXPECT_EQ(back, 12);
    EXPECT_EQ(t.Position(), glm::vec3(0.0f));
}

TEST_F(TweenTest, KillAllStopsEverythingAndCallbacksMayKill) {
    int completed = 0;
    for (int i = 0; i < 5; ++i)
        Tweens::Move(GameObject::Create()->Transform(), {1, 0, 0}, 0.1f).OnComplete([&] {
            // All five are due on frame 6, so this runs while the manager still has the others to
            // finish in that same frame; they must be dropped without completing.
            ++completed;
            Tweens::Manager().KillAll();  // the first one to finish stops the rest
        });
    EXPECT_EQ(Tweens::Manager().ActiveCount(), 5);
    world.RunFrames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::Manager().ActiveCount(), 0);
}

TEST_F(TweenTest, ValueTweensDriveAnyAccessor) {
    float fill = 0.0f;
    glm::vec2 anchored{0, 0};
    glm::vec4 color{1, 1, 1, 1};
    // The getter supplies the start value and the setter receives each new one. Both hold the
    // locals by reference, so these must outlive the tween; with a null target there is no object
    // whose end would stop it.
    Tweens::Fill(
        nullptr, [&] { return fill; }, [&](float f) { fill = f; }, 1.0f, 0.5f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return anchored; }, [&](glm::vec2 v) { anchored = v; }, glm::vec2(-540, 0),
               0.25f);
    Tweens::To([&] { return color; }, [&](glm::vec4 c) { color = c; }, glm::vec4(1, 0, 0, 0.5f),
               0.25f);
    world.RunFrames(15);
    // 15 of 30 frames puts the linear fill at half, while the two 0.25 s tweens have just reached
    // their exact end values.
    EXPECT_NEAR(fill, 0.5f, 1e-5f);
    EXPECT_EQ(anchored, glm::vec2(-540, 0));
    EXPECT_EQ(color, glm::vec4(1, 0, 0, 0.5f));
    world.RunFrames(15);
    EXPECT_EQ(fill, 1.0f);
}
