// Cost of the tween pass with a crowd of tweens running: one frame's advance of 1,000 move
// tweens (the budget is 100 us), on root objects and on children of a moved parent (where a
// world position has to go through the parent's matrix), plus path followers and a whole
// world frame for scale.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 60.0;

// Endless yoyo moves so the crowd never runs out while the benchmark repeats frames.
void StartMoves(int count, Transform* parent) {
    for (int i = 0; i < count; ++i) {
        auto* o = GameObject::Create("car", parent);
        o->Transform().SetPosition({float(i % 40), 0, float(i / 40)});
        Tweens::Move(o->Transform(), {float(i % 40) + 5, 0, float(i / 40) + 3}, 0.5f + i % 7 * 0.1f)
            .SetLoops(-1, LoopType::Yoyo);
    }
}

void AdvanceFrames(benchmark::State& state, World& world, TweenManager& tweens) {
    // Tick alone is the tween pass; the clock is stepped by hand so time moves on.
    world.Step(kFrame);  // let the tweens start (a tween counts from the frame after it is made)
    for (auto _ : state) {
        tweens.Tick();
        benchmark::ClobberMemory();
    }
    state.counters["tweens"] = tweens.ActiveCount();
    state.SetItemsProcessed(state.iterations() * tweens.ActiveCount());
}

void BM_AdvanceMoves_RootObjects(benchmark::State& state) {
    World world;
    world.SetTimeScale(1);
    StartMoves(static_cast<int>(state.range(0)), nullptr);
    AdvanceFrames(state, world, Tweens::Manager());
}
BENCHMARK(BM_AdvanceMoves_RootObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_AdvanceMoves_UnderAParent(benchmark::State& state) {
    World world;
    auto* lot = GameObject::Create("lot");
    lot->Transform().SetPosition({2, 0, -3});
    lot->Transform().SetEulerAngles({0, 30, 0});
    StartMoves(static_cast<int>(state.range(0)), &lot->Transform());
    AdvanceFrames(state, world, Tweens::Manager());
}
BENCHMARK(BM_AdvanceMoves_UnderAParent)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_AdvancePathsWithLookAhead(benchmark::State& state) {
    World world;
    for (int i = 0; i < state.range(0); ++i) {
        auto* o = GameObject::Create("car");
        float x = float(i % 40);
        Tweens::MovePath(o->Transform(), {{x, 0, 5}, {x + 5, 0, 5}, {x + 5, 0, 12}}, 25.0f)
            .SetSpeedBased()
            .SetEase(Ease::Linear)
            .SetLookAt(0.01f)
            .SetLockPosition(Axis::Y)
            .SetLoops(-1, LoopType::Yoyo);
    }
    AdvanceFrames(state, world, Tweens::Manager());
}
BENCHMARK(BM_AdvancePathsWithLookAhead)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A whole world frame (clock, hooks, behaviour walk, tween pass) with the same crowd.
void BM_WorldFrameWithMoves(benchmark::State& state) {
    World world;
    StartMoves(static_cast<int>(state.range(0)), nullptr);
    for (auto _ : state)
        world.Step(kFrame);
}
BENCHMARK(BM_WorldFrameWithMoves)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
