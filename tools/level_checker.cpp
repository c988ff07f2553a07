// Proves every level winnable with the four open slots and no boosters.
//
// For each level: the layout is read and asked, through the game's own physics queries, who
// blocks whom; a search over settled boards finds a winning tap order; that order is then played
// through the real game, headless: the gameplay scene is built, each vehicle is tapped through
// the camera ray, time runs at a fixed 60 Hz, and the board is let settle between taps. The level
// passes only when the real game declares the win.
//
//   level_checker                  all twenty levels
//   level_checker --level 7 -v     one level, with the order and the board after every tap
//
// One row per level; the exit status is non-zero when any level cannot be won.
#include "engine/core/log.h"
#include "game/board/board_session.h"
#include "game/board/boarding_slot.h"
#include "game/board/game_controller.h"
#include "game/board/level_controller.h"
#include "game/board/level_loader.h"
#include "game/board/level_solver.h"
#include "game/board/passenger.h"
#include "game/board/queue_controller.h"
#include "game/board/tap_order_player.h"
#include "game/board/vehicle.h"
#include "game/core/configs.h"
#include "game/core/utils.h"

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Plays order through the real game: the level is loaded, the game's queue must be the one
// searched, then every tap goes through the camera ray.
TapOrderPlayer::Result PlayForReal(BoardSession& session, int level,
                                   const LevelSolver::Analysis& analysis,
                                   const std::vector<int>& order, bool verbose) {
    TapOrderPlayer::Result out;
    if (!session.LoadLevel(level)) {
        out.failure = "the level did not start";
        return out;
    }
    if (session.Vehicles().size() != analysis.actors.size()) {
        out.failure = "the game built " + std::to_string(session.Vehicles().size()) +
                      " vehicles, the file has " + std::to_string(analysis.actors.size());
        return out;
    }
    std::vector<int> shown;
    for (Passenger* p : session.Queue()->WaitingPassengers())
        shown.push_back(p->ColorId());
    for (int c : session.Queue()->QueueWaitingData())
        shown.push_back(c);
    if (shown != analysis.sequence) {
        out.failure = "the game's passenger order differs from the file's";
        return out;
    }
    return TapOrderPlayer::Play(session, order, verbose);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Proves every level winnable with four slots and no boosters"};
    int only = 0;
    long maxStates = 2000000;
    bool verbose = false;
    bool noPlay = false;
    app.add_option("--level", only, "check only this level (1-20)");
    app.add_option("--max-states", maxStates, "boards the search may visit per level");
    app.add_flag("-v,--verbose", verbose, "print the order and the board after every tap");
    app.add_flag("--search-only", noPlay, "skip the play through the real game");
    CLI11_PARSE(app, argc, argv);
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    // The progress line is for a person watching; logs and CTest get the rows only.
    const bool progress = isatty(fileno(stderr));

    LevelSolver::Timing timing;
    {
        BoardSession session;
        session.LoadLevel(1, 1.0);
        if (!session.Game() || !session.Queue()) {
            std::fprintf(stderr, "the gameplay scene could not be built\n");
            return 2;
        }
        timing = LevelSolver::SceneTiming(*session.Game(), *session.Queue());
    }

    std::printf("%-6s %8s %10s %7s %6s %5s %9s %8s %9s  %s\n", "level", "vehicles", "passengers",
                "tunnels", "width", "taps", "states", "search", "game", "result");
    int failures = 0;
    const int first = only ? only : 1;
    const int last = only ? only : Configs::TOTAL_LEVEL;
    for (int n = first; n <= last; ++n) {
        if (progress) {
            std::fprintf(stderr, "\rchecking level %d of %d...", n - first + 1, last - first + 1);
            std::fflush(stderr);
        }
        const std::string path = "Levels/Level" + Utils::GetMapId(n);
        std::optional<LevelData> level = LevelLoader::Load(path);
        if (!level) {
            std::printf("%-6d %s\n", n, "cannot be read (see the line above)");
            ++failures;
            continue;
        }
        const Clock::time_point start = Clock::now();
        LevelSolver::Analysis analysis = LevelSolver::Analyze(*level);
        LevelSolver::Result solved = LevelSolver::Solve(analysis, timing, maxStates);
        const double searchSeconds = Since(start);
        std::string result;
        double gameSeconds = 0;
        float lotWidth = 0;  // as the camera fit measures it
        if (!solved.won) {
            result = "NOT WINNABLE: " + solved.reason;
        } else if (noPlay) {
            result = "winnable (not played)";
        } else {
            if (verbose) {
                std::printf("  order:");
                for (int a : solved.order)
                    std::printf(" %d", a);
                std::printf("\n");
            }
            BoardSession session;
            TapOrderPlayer::Result played =
                PlayForReal(session, n, analysis, solved.order, verbose);
            gameSeconds = played.gameSeconds;
            if (LevelController* layout = session.Level())
                lotWidth = layout->BoundWidth();
            LevelSolver::Result expected = LevelSolver::Play(analysis, timing, solved.order);
            if (played.won) {
                result = "won in the game";
                if (played.boardedAfter != expected.boardedAfter)
                    result += " (boarding differed from the search's rules)";
            } else {
                result = "GAME DID NOT WIN: " + played.failure;
                for (size_t i = 0;
                     i < played.boardedAfter.size() && i < expected.boardedAfter.size(); ++i)
                    if (played.boardedAfter[i] != expected.boardedAfter[i]) {
                        result += "; boarding first differed after tap " + std::to_string(i + 1) +
                                  " (" + std::to_string(played.boardedAfter[i]) + " boarded, " +
                                  std::to_string(expected.boardedAfter[i]) + " expected)";
                        break;
                    }
            }
        }
        const bool ok = solved.won && (noPlay || result.rfind("won", 0) == 0);
        if (!ok)
            ++failures;
        if (progress)
            std::fprintf(stderr, "\r%40s\r", "");
        std::printf("%-6d %8d %10d %7zu %6.1f %5zu %9ld %7.3fs %8.1fs  %s\n", n,
                    level->VehicleCount(), level->PassengerCount(), level->tunnels.size(), lotWidth,
                    solved.order.size(), solved.states, searchSeconds, gameSeconds, result.c_str());
        std::fflush(stdout);
    }
    if (failures)
        std::printf("%d level(s) cannot be won\n", failures);
    else
        std::printf("all levels can be won\n");
    return failures ? 1 : 0;
}
