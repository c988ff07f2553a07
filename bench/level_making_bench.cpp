// What the level checker and the fresh levels cost: the screen proof of a whole board (every
// vehicle looked at, as before each tap), a fresh level made and proven from its number (whole,
// and a slice a frame as the game makes it), and the lot's own frame as lots grow (80, 160, 320
// vehicles from the generator): "per_vehicle" says whether that growth is linear.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "game/app/board_session.h"
#include "game/board/fresh_levels.h"
#include "game/board/game_controller.h"
#include "game/board/level_generator.h"
#include "game/board/level_loader.h"
#include "game/board/queue_controller.h"
#include "game/board/screen_proof.h"
#include "game/board/vehicle.h"
#include "game/core/game_layers.h"
#include "game/scenes/gameplay_scene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

void BM_ScreenProofOfLevel20(benchmark::State& state) {
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    BoardSession session;
    session.LoadLevel(20, 20.0);
    const std::vector<Vehicle*> vehicles = session.Vehicles();
    int seen = 0;
    for (auto _ : state) {
        const ScreenProof proof(session.World());
        for (Vehicle* v : vehicles)
            seen += proof.Look(v).seen;
        benchmark::DoNotOptimize(seen);
    }
    state.counters["vehicles"] = static_cast<double>(vehicles.size());
}
BENCHMARK(BM_ScreenProofOfLevel20)->Unit(benchmark::kMicrosecond);

void BM_FreshLevelMade(benchmark::State& state) {
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto made = LevelGenerator::Make(level, LevelSolver::Timing{});
        benchmark::DoNotOptimize(made);
    }
}
BENCHMARK(BM_FreshLevelMade)->Arg(21)->Arg(23)->Arg(25)->Arg(30)->Unit(benchmark::kMillisecond);

// The same levels made the way the game makes them, a slice a frame: "worst_slice_ms" is the
// longest single slice (what a frame pays at most), "slices" how many frames the making spreads
// over, with the loading screen's share of a frame and with none (each slice is then one piece
// of the work: the longest piece).
void BM_FreshLevelMadeInSlices(benchmark::State& state) {
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    const int level = static_cast<int>(state.range(0));
    const auto share = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double, std::milli>(state.range(1) ? FreshLevels::LOADING_MS : 0));
    double worst = 0;
    long slices = 0;
    for (auto _ : state) {
        LevelGenerator::Job job(level, GameplayScene::BoardTiming(), FreshLevels::CANDIDATES);
        for (bool done = false; !done;) {
            const auto start = std::chrono::steady_clock::now();
            done = job.Step(start + share);
            worst = std::max(worst, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
            ++slices;
        }
        benchmark::DoNotOptimize(job.Result());
    }
    state.counters["worst_slice_ms"] = worst;
    state.counters["slices"] = static_cast<double>(slices) / state.iterations();
}
BENCHMARK(BM_FreshLevelMadeInSlices)
    ->ArgNames({"level", "loading_share"})
    ->ArgsProduct({{21, 23, 25, 30}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

void BM_LargeLotFrame(benchmark::State& state) {
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    GameLayers::Register(world.Layers());
    LevelLoader::Build(LevelGenerator::LargeLot(count, 1000003ull * count));
    world.RunFrames(60);  // grown in and settled
    for (auto _ : state)
        world.Step(1.0 / 60.0);
    state.counters["per_vehicle"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    world.DestroyAllObjects();
}
BENCHMARK(BM_LargeLotFrame)->Arg(80)->Arg(160)->Arg(320)->Unit(benchmark::kMicrosecond);

}  // namespace
