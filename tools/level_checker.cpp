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
// While each order plays, every frame is watched: every passenger of the line stands at its place
// or walks toward it and none stands on the lot, and every vehicle not yet leaving (on the lot,
// driving to its slot or parked) is wholly inside the picture of a phone's 9:16 screen.
//
// One row per level; the exit status is non-zero when any level cannot be won.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "game/app/board_session.h"
#include "game/app/option_validator.h"
#include "game/app/tap_order_player.h"
#include "game/board/boarding_slot.h"
#include "game/board/game_controller.h"
#include "game/board/level_controller.h"
#include "game/board/level_loader.h"
#include "game/board/level_solver.h"
#include "game/board/line_check.h"
#include "game/board/passenger.h"
#include "game/board/queue_controller.h"
#include "game/board/vehicle.h"
#include "game/core/configs.h"
#include "game/core/utils.h"
#include "game/scenes/gameplay_scene.h"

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

struct Screen {
    const char* name;
    int width;
    int height;
};
// The camera frames a fixed height, so a wider screen only adds picture at the sides: what stays
// in the phone's 9:16 picture stays in a tablet's 3:4 one (LevelPathsTest checks both anyway).
constexpr Screen kScreens[] = {{"9:16", 540, 960}};

// The first vehicle not on its way out whose body reaches past the picture's edge, or empty.
// Leaving vehicles drive off at the lot's exit, the right end of the road, and may go.
std::string VehicleOutOfFrame(BoardSession& session) {
    const engine::World& world = session.World();
    const float w = static_cast<float>(world.ScreenWidth());
    const float h = static_cast<float>(world.ScreenHeight());
    const std::vector<Vehicle*> vehicles = session.Vehicles();
    for (size_t i = 0; i < vehicles.size(); ++i) {
        const Vehicle* v = vehicles[i];
        const engine::BoxCollider* body = v->Collider();
        if (v->IsDispatched() || !body || v->Transform().LocalScale().x <= 0.0f)
            continue;
        const glm::vec3 c = body->WorldCenter();
        const glm::vec3 e = body->WorldHalfExtents();
        const glm::quat r = body->WorldRotation();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1,
                                 (corner & 4) ? 1 : -1);
            const glm::vec3 p = c + r * (sign * e);
            const glm::vec2 at = session.ScreenPointOf(p);
            if (at.x < 0 || at.y < 0 || at.x > w || at.y > h) {
                char line[160];
                std::snprintf(line, sizeof line,
                              "vehicle %zu (%s) reaches out of the picture at (%.2f, %.2f)", i,
                              v->GetBoardingSlot() ? "driving to its slot" : "on the lot", p.x,
                              p.z);
                return line;
            }
        }
    }
    return {};
}

// Plays order through the real game: the level is loaded, the game's queue must be the one
// searched, then every tap goes through the camera ray. The first fault of the line or of the
// picture seen in any frame lands in watchFault.
TapOrderPlayer::Result PlayForReal(BoardSession& session, int level,
                                   const LevelSolver::Analysis& analysis,
                                   const std::vector<int>& order, bool verbose,
                                   std::string& watchFault) {
    session.SetFrameWatch([&session, &watchFault] {
        if (!watchFault.empty() || !session.Queue() || !session.Level())
            return;
        const double t = session.World().Clock().time;
        std::string fault = LineCheck::FirstFault(*session.Queue(), GameplayScene::LotArea());
        if (fault.empty())
            fault = VehicleOutOfFrame(session);
        if (!fault.empty()) {
            char at[32];
            std::snprintf(at, sizeof at, "at %.2f s: ", t);
            watchFault = at + fault;
        }
    });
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
    app.add_option("--level", only, "check only this level (1-20)")
        ->check(WholeNumberOption(1, 20, "a level number"));
    app.add_option("--max-states", maxStates, "boards the search may visit per level")
        ->check(WholeNumberOption(1, 1000000000, "a number of boards"));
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
            TapOrderPlayer::Result played;
            std::string watchFault;
            for (const Screen& screen : kScreens) {
                BoardSession::Options options;
                options.screenWidth = screen.width;
                options.screenHeight = screen.height;
                BoardSession session(options);
                std::string fault;
                played = PlayForReal(session, n, analysis, solved.order, verbose, fault);
                if (!fault.empty() && watchFault.empty())
                    watchFault = std::string("on ") + screen.name + ", " + fault;
                gameSeconds = played.gameSeconds;
                if (LevelController* layout = session.Level())
                    lotWidth = layout->BoundWidth();
                if (!played.won)
                    break;
            }
            LevelSolver::Result expected = LevelSolver::Play(analysis, timing, solved.order);
            if (played.won && !watchFault.empty()) {
                result = "WON, BUT " + watchFault;
            } else if (played.won) {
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
