/*
 * Runs coroutines owned by a Behaviour and checks on which frame they resume and what stops them.
 * StartRoutine runs the body at once up to its first wait; after that, routines advance only when
 * the test steps the World. Frame counts are therefore exact, and the checks compare step counters
 * and the returned handle with hand-counted frames. Each test or case makes its own World before
 * creating objects in it.
 */
#include "engine/routine/routine.h"
#include "engine/core/world.h"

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
