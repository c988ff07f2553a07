// The whole campaign played headless at a fixed 60 Hz, each level by the level checker's winning
// order: how many seconds of game time pass per second of wall time (target: 1000 or more).
#include "engine/core/log.h"
#include "game/app/board_session.h"
#include "game/app/tap_order_player.h"
#include "game/board/game_controller.h"
#include "game/board/level_loader.h"
#include "game/board/level_solver.h"
#include "game/board/queue_controller.h"
#include "game/core/configs.h"
#include "game/core/utils.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The winning order of every level, found once.
const std::vector<std::vector<int>>& Orders() {
    static const std::vector<std::vector<int>> orders = [] {
        engine::Log::SetMinLevel(engine::LogLevel::Error);
        LevelSolver::Timing timing;
        {
            BoardSession session;
            session.LoadLevel(1);
            timing = LevelSolver::SceneTiming(*session.Game(), *session.Queue());
        }
        std::vector<std::vector<int>> all;
        for (int n = 1; n <= Configs::TOTAL_LEVEL; ++n) {
            std::optional<LevelData> level = LevelLoader::Load("Levels/Level" + Utils::GetMapId(n));
            all.push_back(level ? LevelSolver::Solve(LevelSolver::Analyze(*level), timing).order
                                : std::vector<int>{});
        }
        return all;
    }();
    return orders;
}

// One level per argument; the counter is game seconds per wall second.
void BM_Level(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<int>& order = Orders()[n - 1];
    double gameSeconds = 0;
    for (auto _ : state) {
        BoardSession session;
        session.LoadLevel(n);
        TapOrderPlayer::Result r = TapOrderPlayer::Play(session, order);
        if (!r.won)
            state.SkipWithError("the level was not won");
        gameSeconds += session.World().Clock().frameCount * BoardSession::kStep;
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Level)->DenseRange(1, 20)->Unit(benchmark::kMillisecond);

// All twenty in a row, level loads included.
void BM_Campaign(benchmark::State& state) {
    Orders();
    double gameSeconds = 0;
    for (auto _ : state) {
        for (int n = 1; n <= Configs::TOTAL_LEVEL; ++n) {
            BoardSession session;
            session.LoadLevel(n);
            if (!TapOrderPlayer::Play(session, Orders()[n - 1]).won)
                state.SkipWithError("a level was not won");
            gameSeconds += session.World().Clock().frameCount * BoardSession::kStep;
        }
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Campaign)->Unit(benchmark::kMillisecond);

}  // namespace
