// Lays out the campaign's levels and writes content/levels/LevelNN.json (LevelGenerator says how).
// The files are the product: this tool only makes them again from the same seeds. Level 1 is
// written only when asked for by number.
//
//   level_generator --out content/levels            levels 2 to 20
//   level_generator --out /tmp/l --level 7 -v       one, with the candidates' figures
//   level_generator --out /tmp/l --lot 160          a lot of 160 vehicles, for the benches
#include "game/board/level_generator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/app/board_session.h"
#include "game/board/boarding_slot.h"
#include "game/board/game_controller.h"
#include "game/board/level_loader.h"
#include "game/board/level_solver.h"
#include "game/board/queue_controller.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

// Timing is measured on a live board, because the solver reads it off the running game and queue
// controllers. The numbers are taken once and then shared by every level made in the run.
LevelSolver::Timing SceneTiming() {
    BoardSession session;
    session.LoadLevel(1, 0.5);  // the scene is what counts here, not the level
    // Without either controller a default Timing goes back, and main carries on with it instead of
    // stopping.
    if (!session.Game() || !session.Queue())
        return {};
    return LevelSolver::SceneTiming(*session.Game(), *session.Queue());
}

bool Write(const std::filesystem::path& file, const LevelData& level) {
    std::ofstream out(file);
    out << LevelLoader::ToJson(level).dump(1) << "\n";
    // A stream that failed to open stays failed and ignores what is written to it, so this one
    // test also catches a folder that does not exist.
    if (!out) {
        std::fprintf(stderr, "%s: cannot be written\n", file.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Lays out the campaign's levels"};
    std::string out = "content/levels";
    // Zero means that no level was asked for. The range check starts at 1, so 0 can't be typed in,
    // and the same holds for lot.
    int only = 0;
    int candidates = 120;
    int lot = 0;
    bool verbose = false;
    app.add_option("--out", out, "folder for LevelNN.json");
    app.add_option("--level", only, "make only this level (1 and up; past 20, a fresh level)")
        ->check(CLI::Range(1, 100000));
    app.add_option("--candidates", candidates, "layouts tried per level")
        ->check(CLI::Range(1, 100000));
    app.add_option("--lot", lot, "write LotN.json, a lot of N vehicles for the benches")
        ->check(CLI::Range(1, 2000));
    app.add_flag("-v,--verbose", verbose, "print every candidate");
    CLI11_PARSE(app, argc, argv);

    engine::Log::SetMinLevel(engine::LogLevel::Error);
    std::filesystem::create_directories(out);
    // A lot takes precedence: --level and --candidates have no effect with it, and the run ends
    // before the scene is timed.
    if (lot > 0) {
        // The seed depends on the size alone, so a given size gets the same seed each time: 160
        // gives 160000480. The ull suffix makes the product 64-bit.
        const LevelData level = LevelGenerator::LargeLot(lot, 1000003ull * lot);
        const std::filesystem::path file =
            std::filesystem::path(out) / ("Lot" + std::to_string(lot) + ".json");
        if (!Write(file, level))
            return 1;
        std::printf("%s: %d vehicles, %d passengers\n", file.string().c_str(), level.VehicleCount(),
                    level.PassengerCount());
        return 0;
    }
    const LevelSolver::Timing timing = SceneTiming();
    if (verbose) {
        std::printf("open slots %d, steps before a full vehicle leaves:", timing.openSlots);
        for (int k : timing.ejectSteps)
            std::printf(" %d", k);
        std::printf("\n");
    }
    // With --level 7 both ends are 7 and the loop runs once; with no level it covers 2 to 20.
    const int first = only ? only : 2;
    const int last = only ? only : 20;
    for (int n = first; n <= last; ++n) {
        // Left empty unless verbose, so Make has to accept a function with no target.
        std::function<void(const LevelGenerator::Made&)> report;
        if (verbose)
            report = [n](const LevelGenerator::Made& m) {
                std::printf("  level %d: %d vehicles, win rate %.2f, greedy %s\n", n,
                            m.level.VehicleCount(), m.winRate, m.greedyWon ? "won" : "lost");
            };
        std::optional<LevelGenerator::Made> made =
            LevelGenerator::Make(n, timing, candidates, report);
        // The first level without a layout ends the run; files of the levels before it stay
        // written.
        if (!made) {
            std::printf("level %d: no winnable layout found\n", n);
            return 1;
        }
        char name[32];
        // Pads to two digits: 7 gives Level07.json, while 100000 gives Level100000.json, which
        // still fits the buffer.
        std::snprintf(name, sizeof name, "Level%02d.json", n);
        if (!Write(std::filesystem::path(out) / name, made->level))
            return 1;
        // A layout that is off target is still written and only marked here; the exit code stays
        // 0.
        std::printf(
            "level %2d: %2d vehicles, %3d passengers, %d tunnels, random win rate %.2f, "
            "greedy %s, search %ld boards for %zu taps%s\n",
            n, made->level.VehicleCount(), made->level.PassengerCount(),
            static_cast<int>(made->level.tunnels.size()), made->winRate,
            made->greedyWon ? "won" : "lost", made->solved.states, made->solved.order.size(),
            made->onTarget ? "" : " (off target)");
        // Output to a pipe or file is usually held back in a buffer; flushing shows each level as
        // soon as it is done.
        std::fflush(stdout);
    }
    return 0;
}
