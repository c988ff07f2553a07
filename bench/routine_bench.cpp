// Cost of resuming routines: 1,000 routines that each wait one frame, resumed in one frame pass,
// and 1,000 routines parked on a timed wait (the common case on the board: most are waiting).
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/routine/routine.h"
#include "engine/routine/routine_scheduler.h"

namespace {

struct Ticker : engine::Behaviour {
    int64_t ticks = 0;
    engine::Routine EveryFrame() {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame();
        }
    }
    engine::Routine Sleeper() {
        for (;;)
            co_await engine::Wait(1000.0);
    }
};

void BM_Resume1000RoutinesPerFrame(benchmark::State& state) {
    engine::World world;
    auto* t = engine::GameObject::Create()->AddComponent<Ticker>();
    for (int i = 0; i < 1000; ++i)
        t->StartRoutine(t->EveryFrame());
    auto& scheduler = world.Get<engine::RoutineScheduler>();
    world.Step(1.0 / 60);
    for (auto _ : state) {
        world.Step(1.0 / 60);
        benchmark::DoNotOptimize(t->ticks);
    }
    state.counters["routines"] = static_cast<double>(scheduler.RunningCount());
}
BENCHMARK(BM_Resume1000RoutinesPerFrame)->Unit(benchmark::kMicrosecond);

void BM_Check1000WaitingRoutinesPerFrame(benchmark::State& state) {
    engine::World world;
    auto* t = engine::GameObject::Create()->AddComponent<Ticker>();
    for (int i = 0; i < 1000; ++i)
        t->StartRoutine(t->Sleeper());
    for (auto _ : state)
        world.Step(1.0 / 60);
}
BENCHMARK(BM_Check1000WaitingRoutinesPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
