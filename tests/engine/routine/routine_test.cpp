#include "engine/routine/routine.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"

#include <functional>

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct Runner : Behaviour {
    // Stays -1 until the wait has ended, so a test can tell "not yet" from any real frame number.
    int64_t resumedAt = -1;
    int steps = 0;
    Routine WaitQuarter() {
        co_await Wait(0.25);
        resumedAt = Time::FrameCount();
    }
    Routine Child() {
        co_await NextFrame();
        ++steps;
    }
    // Steps reads 1 before the child, 2 when the child ends, 3 back in the parent, and 4 after the
    // realtime wait.
    Routine Parent() {
        ++steps;
        co_await Child();
        ++steps;
        co_await WaitRealtime(0.1);
        ++steps;
    }
    // Never returns, so only stopping it from outside can end it. It counts once at the start and
    // once per frame.
    Routine Forever() {
        for (;;) {
            ++steps;
            co_await NextFrame();
        }
    }
};
}  // namespace

TEST(RoutineTest, QuarterSecondWaitResumesOnFirstFramePastIt) {
    // At 60 Hz 0.25 s ends exactly on the 15th frame; at 50 Hz between frames 12 and 13.
    struct Case {
        double step;
        int64_t frame;
    } cases[] = {{1.0 / 60, 15}, {1.0 / 50, 13}, {0.1, 3}, {1.0 / 30, 8}};
    for (auto c : cases) {
        World world;
        auto* r = GameObject::Create()->AddComponent<Runner>();
        r->StartRoutine(r->WaitQuarter());
        for (int i = 0; i < 40; ++i)
            world.Step(c.step);
        EXPECT_EQ(r->resumedAt, c.frame) << "step " << c.step;
    }
}

TEST(RoutineTest, ZeroTimeScaleHoldsScaledWaitsButNotRealtime) {
    World world;
    auto* r = GameObject::Create()->AddComponent<Runner>();
    r->StartRoutine(r->WaitQuarter());
    world.SetTimeScale(0);
    world.RunFrames(60);
    EXPECT_EQ(r->resumedAt, -1);
    world.SetTimeScale(1);
    world.RunFrames(15);
    // Frames are still counted while scaled time stands still: 60 held frames plus the 15 the wait
    // needs.
    EXPECT_EQ(r->resumedAt, 75);
}

TEST(RoutineTest, ChildRoutinesRunInsideTheirParent) {
    World world;
    auto* r = GameObject::Create()->AddComponent<Runner>();
    auto h = r->StartRoutine(r->Parent());
    EXPECT_EQ(r->steps, 1) << "runs at once up to its first wait";
    world.Step(1.0 / 60);
    // One frame adds two: the child finishes and the parent goes on in the same frame, without
    // waiting for another.
    EXPECT_EQ(r->steps, 3);
    // The 0.1 s realtime wait began at frame 1, so it ends on frame 7.
    world.RunFrames(5);
    EXPECT_EQ(r->steps, 3);
    EXPECT_TRUE(h.IsRunning());
    world.RunFrames(1);
    EXPECT_EQ(r->steps, 4);
    EXPECT_FALSE(h.IsRunning());
}

// After three frames the counter is 4. It must not move again once the owner is stopped, and the
// handle must report the end even when the owner was destroyed.
TEST(RoutineTest, StoppingTheOwnerStopsItsRoutines) {
    struct Case {
        const char* how;
        void (*stop)(Runner*);
    } cases[] = {
        {"destroy", [](Runner* r) { r->GameObject()->Destroy(); }},
        {"deactivate", [](Runner* r) { r->GameObject()->SetActive(false); }},
        {"StopAllRoutines", [](Runner* r) { r->StopAllRoutines(); }},
    };
    for (auto c : cases) {
        World world;
        auto* r = GameObject::Create()->AddComponent<Runner>();
        auto h = r->StartRoutine(r->Forever());
        world.RunFrames(3);
        int before = r->steps;
        c.stop(r);
        world.RunFrames(1);
        EXPECT_FALSE(h.IsRunning()) << c.how;
        // A destroyed Runner may no longer exist, so its counter is not read.
        if (std::string(c.how) != "destroy") {
            world.RunFrames(3);
            EXPECT_EQ(r->steps, before) << c.how;
        }
    }
}

TEST(RoutineTest, DisablingOnlyTheBehaviourKeepsRoutinesGoing) {
    World world;
    auto* r = GameObject::Create()->AddComponent<Runner>();
    r->StartRoutine(r->Forever());
    r->SetEnabled(false);
    world.RunFrames(3);
    // One step at the start and one for each of three frames: a disabled behaviour still advances
    // its routines, unlike a deactivated object.
    EXPECT_EQ(r->steps, 4);
}

TEST(RoutineTest, RoutineMayStopItselfWhileRunning) {
    struct SelfStop : Behaviour {
        bool after = false;
        Routine Run() {
            co_await NextFrame();
            // The coroutine is executing while it is stopped, so its frame must survive until it
            // next suspends. That wait must then never resume.
            StopAllRoutines();
            co_await NextFrame();
            after = true;
        }
    };
    World world;
    auto* s = GameObject::Create()->AddComponent<SelfStop>();
    auto h = s->StartRoutine(s->Run());
    world.RunFrames(4);
    EXPECT_FALSE(s->after);
    EXPECT_FALSE(h.IsRunning());
}

// A chain of waits lasts the sum of its lengths, rounded up to a frame once: each link counts
// from the moment the one before ended, between frames, not from the frame that noticed it.
// That holds for waits in one routine and for interface tweens and real-time waits that follow
// a timed end; a routine started anew (the queue's next tick) or a game-time tween keeps its
// own count. At 50 Hz every 0.25 s link ends 0.01 s into a frame.
TEST(RoutineTest, AChainOfWaitsCarriesEachLinksLeftoverIntoTheNext) {
    struct Chain : Behaviour {
        int64_t endedAt = -1;
        int restarts = 0;
        Routine FiveInOne() {
            for (int i = 0; i < 5; ++i)
                co_await (i % 2 ? WaitRealtime(0.25) : Wait(0.25));
            endedAt = Time::FrameCount();
        }
        Routine Restarting() {
            co_await Wait(0.25);
            if (++restarts < 5)
                StartRoutine(Restarting());
            else
                endedAt = Time::FrameCount();
        }
        Routine ThenTweens(bool unscaled) {
            co_await Wait(0.25);
            Tween(unscaled,
                  [this, unscaled] { Tween(unscaled, [this] { endedAt = Time::FrameCount(); }); });
        }
        Routine ThenRealtimeRoutine() {
            co_await Wait(0.25);
            StartRoutine(Realtime());
        }
        Routine Realtime() {
            co_await WaitRealtime(0.25);
            endedAt = Time::FrameCount();
        }
        void Tween(bool unscaled, std::function<void()> done) {
            Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 0.25f)
                .SetUpdate(unscaled)
                .OnComplete(std::move(done));
        }
    };
    struct Case {
        const char* what;
        Routine (*start)(Chain*);
        int64_t frame;
    } cases[] = {
        // 1.25 s: 62.5 frames, where five links rounding up each would take 65.
        {"five waits in one routine, game and real time", [](Chain* c) { return c->FiveInOne(); },
         63},
        {"a routine started anew at each end", [](Chain* c) { return c->Restarting(); }, 65},
        // 0.75 s: 37.5 frames; 0.5 s: 25.
        {"a wait, then two interface tweens", [](Chain* c) { return c->ThenTweens(true); }, 38},
        {"a wait, then two game-time tweens", [](Chain* c) { return c->ThenTweens(false); }, 39},
        {"a wait, then a real-time wait in a routine it starts",
         [](Chain* c) { return c->ThenRealtimeRoutine(); }, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        auto* chain = GameObject::Create()->AddComponent<Chain>();
        chain->StartRoutine(c.start(chain));
        for (int i = 0; i < 80 && chain->endedAt < 0; ++i)
            world.Step(1.0 / 50);
        EXPECT_EQ(chain->endedAt, c.frame);
    }
}
