// Proves every level winnable with the four open slots and no boosters, and playable through
// the screen.
//
// For each level: the layout is read and asked, through the game's own physics queries, who
// blocks whom; a search over settled boards finds a winning tap order; that order is then played
// through the real game, headless, on a phone's 9:16 screen and a tablet's 3:4 one: the gameplay
// scene is built, time runs at a fixed 60 Hz, and the board is let settle between taps. The level
// passes only when the real game declares the win on both screens.
//
// Before every tap the picture is looked at (ScreenProof): every vehicle waiting on the lot or
// parked in a slot must show at least half of what it draws, and the tapped one is tapped at a
// pixel where it is seen, through the game's own camera ray. A level fails naming the screen,
// the frame, the vehicle and what was seen of it.
//
// While each order plays, every frame is watched: every passenger of the line stands at its place
// or walks toward it and none stands on the lot, and every vehicle not yet leaving (on the lot,
// driving to its slot or parked) is wholly inside the picture.
//
// Beside the search, two reference players show how hard a level is: the greedy one (a free
// vehicle of the head's color whenever there is one) and a random one (any free vehicle), with
// the search's boards visited; a puzzle of order is one the greedy player loses and the search
// wins only after backing up.
//
//   level_checker                  all twenty levels, on several cores
//   level_checker --level 7 -v     one level, with the order and the board after every tap
//   level_checker --fresh-to 30    levels 21 to 30 as the game makes them afresh (fresh_levels)
//
// One row per level; the exit status is non-zero when any level fails.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "game/app/board_session.h"
#include "game/app/option_validator.h"
#include "game/app/tap_order_player.h"
#include "game/board/assets_manager.h"
#include "game/board/boarding_slot.h"
#include "game/board/fresh_levels.h"
#include "game/board/game_controller.h"
#include "game/board/level_controller.h"
#include "game/board/level_loader.h"
#include "game/board/level_solver.h"
#include "game/board/line_check.h"
#include "game/board/passenger.h"
#include "game/board/queue_controller.h"
#include "game/board/screen_proof.h"
#include "game/board/vehicle.h"
#include "game/core/configs.h"
#include "game/core/game_layers.h"
#include "game/core/utils.h"
#include "game/scenes/gameplay_scene.h"
#include "game/services/qf_config.h"

#include <CLI/CLI.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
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
constexpr Screen kScreens[] = {{"9:16", 540, 960}, {"3:4", 720, 960}};
constexpr int kScreenCount = sizeof kScreens / sizeof kScreens[0];
constexpr int kRandomGames = 200;

// The first vehicle not on its way out whose body reaches past the picture's edge, or empty.
// Leaving vehicles drive off at the lot's exit, the right end of the road, and may go. A vehicle
// found inside stays inside until it or the camera moves: only those are looked at again.
struct Placement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool operator==(const Placement&) const = default;
};
struct FrameMemory {
    Placement camera;
    float cameraSize = 0;
    std::unordered_map<const Vehicle*, Placement> inside;
};

std::string VehicleOutOfFrame(BoardSession& session, FrameMemory& memory) {
    const engine::World& world = session.World();
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return {};
    const Placement cameraNow{camera->Transform().Position(), camera->Transform().Rotation()};
    if (!(cameraNow == memory.camera) || camera->OrthographicSize() != memory.cameraSize) {
        memory.inside.clear();
        memory.camera = cameraNow;
        memory.cameraSize = camera->OrthographicSize();
    }
    // The camera's matrices once a frame, not per corner.
    const glm::mat4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
    const engine::ViewportRect px = camera->PixelRect();
    const float w = static_cast<float>(world.ScreenWidth());
    const float h = static_cast<float>(world.ScreenHeight());
    const std::vector<Vehicle*> vehicles = session.Vehicles();
    for (size_t i = 0; i < vehicles.size(); ++i) {
        const Vehicle* v = vehicles[i];
        const engine::BoxCollider* body = v->Collider();
        if (v->IsDispatched() || !body || v->Transform().LocalScale().x <= 0.0f)
            continue;
        const Placement now{v->Transform().Position(), v->Transform().Rotation()};
        auto known = memory.inside.find(v);
        if (known != memory.inside.end() && known->second == now)
            continue;
        const glm::vec3 c = body->WorldCenter();
        const glm::vec3 e = body->WorldHalfExtents();
        const glm::quat r = body->WorldRotation();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1,
                                 (corner & 4) ? 1 : -1);
            const glm::vec3 p = c + r * (sign * e);
            const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
            const glm::vec2 ndc = clip.w != 0.0f ? glm::vec2(clip) / clip.w : glm::vec2(clip);
            const glm::vec2 at(px.x + (ndc.x + 1.0f) * 0.5f * px.width,
                               px.y + (ndc.y + 1.0f) * 0.5f * px.height);
            if (at.x < 0 || at.y < 0 || at.x > w || at.y > h) {
                char line[160];
                std::snprintf(line, sizeof line,
                              "vehicle %zu (%s) reaches out of the picture at (%.2f, %.2f)", i,
                              v->GetBoardingSlot() ? "driving to its slot" : "on the lot", p.x,
                              p.z);
                return line;
            }
        }
        memory.inside[v] = now;
    }
    return {};
}

std::string Describe(size_t index, const Vehicle* v) {
    char text[96];
    std::snprintf(text, sizeof text, "vehicle %zu (%s, %d seats, %s)", index,
                  AssetsManager::kColorName[std::clamp(v->ColorId(), 0, 9)], v->TotalSeats(),
                  v->GetBoardingSlot() ? "parked" : "on the lot");
    return text;
}

// Looks at the picture before each tap: every vehicle a player must recognise shows enough of
// itself, and the tapped one is aimed at where it is seen and the game's ray meets it there.
class ScreenWatch {
  public:
    explicit ScreenWatch(BoardSession& session) : session_(session) {
        startFrame_ = session.World().Clock().frameCount;
        for (Vehicle* v : session.Vehicles())
            vehicles_.emplace_back(v);
    }

    bool Aim(size_t tap, Vehicle* tapped, glm::vec2& at, std::string& why) {
        const ScreenProof proof(session_.World());
        const long frame = static_cast<long>(session_.World().Clock().frameCount - startFrame_);
        char when[64];
        std::snprintf(when, sizeof when, "frame %ld (before tap %zu)", frame, tap + 1);
        size_t tappedIndex = 0;
        for (size_t k = 0; k < vehicles_.size(); ++k) {
            Vehicle* v = vehicles_[k].Get();
            if (!v)
                continue;
            if (v == tapped)
                tappedIndex = k;
            const BoardingSlot* slot = v->GetBoardingSlot();
            const bool waiting = !slot && v->Transform().LocalScale().x > 0.0f;
            const bool parked = slot && slot->IsReady() && !v->IsDispatched();
            if (!waiting && !parked)
                continue;
            const ScreenProof::Sight sight = proof.Look(v);
            if (sight.Share() < leastShare_) {
                leastShare_ = sight.Share();
            }
            if (sight.Share() < ScreenProof::MIN_SHARE) {
                char text[96];
                std::snprintf(text, sizeof text, " shows %.0f %% of itself",
                              sight.Share() * 100.0f);
                why = std::string(when) + ": " + Describe(k, v) + text;
                return false;
            }
            if (v == tapped) {
                if (!sight.hasAim) {
                    why = std::string(when) + ": " + Describe(k, v) + " is nowhere in sight";
                    return false;
                }
                at = sight.aim;
            }
        }
        // The tap itself goes through the game's camera ray; say plainly where it lands instead.
        engine::Camera* camera = engine::Camera::Main();
        const uint32_t mask = session_.World().Layers().GetMask({Configs::LAYER_VEHICLE});
        engine::RaycastHit hit;
        const Vehicle* met = nullptr;
        if (camera && engine::Physics::Raycast(camera->ScreenPointToRay(at), hit, 1000.0f, mask) &&
            hit.collider)
            met = hit.collider->GameObject()->GetComponent<Vehicle>();
        if (met != tapped) {
            char text[128];
            std::snprintf(text, sizeof text, ": the camera ray through (%.0f, %.0f), where ", at.x,
                          at.y);
            why = std::string(when) + text + Describe(tappedIndex, tapped) + " is seen, meets " +
                  (met ? "another vehicle" : "no vehicle");
            return false;
        }
        return true;
    }

    float LeastShare() const { return leastShare_; }

  private:
    BoardSession& session_;
    int64_t startFrame_ = 0;
    std::vector<engine::Handle<Vehicle>> vehicles_;
    float leastShare_ = 1.0f;
};

struct Job {
    int level = 0;
    int screen = 0;
};

// What one job found, as one line a worker hands back.
struct Outcome {
    int level = 0;
    int screen = 0;
    bool ok = false;
    int vehicles = 0, passengers = 0, tunnels = 0, taps = 0, greedyTaps = 0;
    long states = 0;
    bool greedyWon = false;
    double randomRate = 0, searchSeconds = 0, gameSeconds = 0;
    float lotWidth = 0, leastShare = 1;
    std::string result;

    std::string Line() const {
        std::ostringstream out;
        std::string text = result.substr(0, 900);
        std::replace(text.begin(), text.end(), '\t', ' ');
        std::replace(text.begin(), text.end(), '\n', ' ');
        out << level << '\t' << screen << '\t' << ok << '\t' << vehicles << '\t' << passengers
            << '\t' << tunnels << '\t' << taps << '\t' << greedyTaps << '\t' << states << '\t'
            << greedyWon << '\t' << randomRate << '\t' << searchSeconds << '\t' << gameSeconds
            << '\t' << lotWidth << '\t' << leastShare << '\t' << text << '\n';
        return out.str();
    }
    static bool Parse(const std::string& line, Outcome& o) {
        std::istringstream in(line);
        std::string field;
        auto next = [&]() -> std::istringstream& {
            std::getline(in, field, '\t');
            return in;
        };
        try {
            next(), o.level = std::stoi(field);
            next(), o.screen = std::stoi(field);
            next(), o.ok = field == "1";
            next(), o.vehicles = std::stoi(field);
            next(), o.passengers = std::stoi(field);
            next(), o.tunnels = std::stoi(field);
            next(), o.taps = std::stoi(field);
            next(), o.greedyTaps = std::stoi(field);
            next(), o.states = std::stol(field);
            next(), o.greedyWon = field == "1";
            next(), o.randomRate = std::stod(field);
            next(), o.searchSeconds = std::stod(field);
            next(), o.gameSeconds = std::stod(field);
            next(), o.lotWidth = std::stof(field);
            next(), o.leastShare = std::stof(field);
            std::getline(in, o.result);
        } catch (const std::exception&) {
            return false;
        }
        return true;
    }
};

struct Settings {
    long maxStates = 2000000;
    bool verbose = false;
    bool noPlay = false;
};

// Watches every frame for the first fault of the line or of the picture, into watchFault.
std::function<void()> FrameWatch(BoardSession& session, std::string& watchFault) {
    auto memory = std::make_shared<FrameMemory>();
    return [&session, &watchFault, memory] {
        if (!watchFault.empty() || !session.Queue() || !session.Level()) {
            memory->inside.clear();  // a level (re)loading: its vehicles are new
            return;
        }
        const double t = session.World().Clock().time;
        std::string fault = LineCheck::FirstFault(*session.Queue(), GameplayScene::LotArea());
        if (fault.empty())
            fault = VehicleOutOfFrame(session, *memory);
        if (!fault.empty()) {
            char at[32];
            std::snprintf(at, sizeof at, "at %.2f s: ", t);
            watchFault = at + fault;
        }
    };
}

// Plays order through the real game, the level loaded and ready: the game's queue must be the one
// searched, then every tap goes through the camera ray at a pixel where the vehicle is seen.
TapOrderPlayer::Result PlayForReal(BoardSession& session, const LevelSolver::Analysis& analysis,
                                   const std::vector<int>& order, bool verbose, float& leastShare) {
    TapOrderPlayer::Result out;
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
    ScreenWatch watch(session);
    out = TapOrderPlayer::Play(session, order, verbose,
                               [&watch](size_t tap, Vehicle* v, glm::vec2& at, std::string& why) {
                                   return watch.Aim(tap, v, at, why);
                               });
    leastShare = watch.LeastShare();
    return out;
}

Outcome RunJob(const Job& job, const Settings& settings) {
    Outcome o;
    o.level = job.level;
    o.screen = job.screen;
    const Screen& screen = kScreens[job.screen];
    // The level is loaded first: the scene it stands in gives the board's timing.
    BoardSession::Options options;
    options.screenWidth = screen.width;
    options.screenHeight = screen.height;
    BoardSession session(options);
    const bool fresh = job.level > Configs::TOTAL_LEVEL;
    // Past the campaign the game makes each level afresh, as the remote value asks.
    if (fresh)
        engine::PreferenceStore::Current().SetInt(QuillfenSDK::QF_Config::FRESH_LEVELS, 1);
    std::string fault;
    // The frame watch is set before the load so the first fill of the line is watched too.
    session.SetFrameWatch(FrameWatch(session, fault));
    // A fresh level is made behind the loading screen a few milliseconds a frame, so a slow build
    // (the sanitizers' is ten times slower) needs many more frames before its level starts.
    const bool started = session.LoadLevel(job.level, fresh ? 600.0 : 10.0);
    const LevelSolver::Timing timing =
        session.Game() && session.Queue()
            ? LevelSolver::SceneTiming(*session.Game(), *session.Queue())
            : LevelSolver::Timing{};
    // The very layout the game built: a fresh one is kept for the level it was made for.
    std::optional<LevelData> level =
        fresh ? FreshLevels::Make(job.level, timing)
              : LevelLoader::Load("Levels/Level" + Utils::GetMapId(job.level));
    if (!level) {
        o.result = fresh ? "no fresh layout could be made" : "cannot be read (see the line above)";
        return o;
    }
    if (LevelController* layout = session.Level())
        o.lotWidth = layout->BoundWidth();  // as the camera fit measures it
    o.vehicles = level->VehicleCount();
    o.passengers = level->PassengerCount();
    o.tunnels = static_cast<int>(level->tunnels.size());
    const Clock::time_point start = Clock::now();
    const LevelSolver::Analysis analysis = LevelSolver::Analyze(*level);
    const LevelSolver::Result solved = LevelSolver::Solve(analysis, timing, settings.maxStates);
    o.searchSeconds = Since(start);
    o.taps = static_cast<int>(solved.order.size());
    o.states = solved.states;
    if (job.screen == 0) {
        const LevelSolver::Result greedy = LevelSolver::Greedy(analysis, timing);
        o.greedyWon = greedy.won;
        o.greedyTaps = static_cast<int>(greedy.order.size());
        o.randomRate = LevelSolver::RandomWinRate(analysis, timing, kRandomGames,
                                                  static_cast<uint64_t>(job.level), 1.0, 0);
    }
    if (!solved.won) {
        o.result = "NOT WINNABLE: " + solved.reason;
        return o;
    }
    if (settings.noPlay) {
        o.ok = true;
        o.result = "winnable (not played)";
        return o;
    }
    if (settings.verbose) {
        std::printf("  order:");
        for (int a : solved.order)
            std::printf(" %d", a);
        std::printf("\n");
    }
    if (!started) {
        o.result = std::string("GAME DID NOT WIN on ") + screen.name + ", the level did not start";
        return o;
    }
    const TapOrderPlayer::Result played =
        PlayForReal(session, analysis, solved.order, settings.verbose, o.leastShare);
    o.gameSeconds = played.gameSeconds;
    const LevelSolver::Result expected = LevelSolver::Play(analysis, timing, solved.order);
    const std::string on = std::string("on ") + screen.name + ", ";
    if (played.won && !fault.empty()) {
        o.result = "WON, BUT " + on + fault;
    } else if (played.won) {
        o.ok = true;
        o.result = "won in the game";
        if (played.boardedAfter != expected.boardedAfter)
            o.result += " (boarding differed from the search's rules)";
    } else {
        o.result = "GAME DID NOT WIN " + on + played.failure;
        for (size_t i = 0; i < played.boardedAfter.size() && i < expected.boardedAfter.size(); ++i)
            if (played.boardedAfter[i] != expected.boardedAfter[i]) {
                o.result += "; boarding first differed after tap " + std::to_string(i + 1) + " (" +
                            std::to_string(played.boardedAfter[i]) + " boarded, " +
                            std::to_string(expected.boardedAfter[i]) + " expected)";
                break;
            }
    }
    return o;
}

// Runs the jobs on `workers` processes (each a whole game of its own: the game's managers are
// one per process) and hands each outcome to `done` as it arrives. The slowest jobs go first
// so no worker is left with a long one at the end.
void RunAll(const std::vector<Job>& jobs, int workers, const Settings& settings,
            const std::function<void(const Outcome&)>& done) {
    if (workers <= 1) {
        for (const Job& job : jobs)
            done(RunJob(job, settings));
        return;
    }
    int work[2], results[2];
    if (pipe(work) != 0 || pipe(results) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    // Every job index is written before a worker starts: a worker reads one at a time (each
    // read of 4 bytes is whole, under the pipe's atomic size) until the pipe is empty and shut.
    for (size_t i = 0; i < jobs.size(); ++i) {
        const int index = static_cast<int>(i);
        if (write(work[1], &index, sizeof index) != sizeof index) {
            std::perror("write");
            std::exit(2);
        }
    }
    close(work[1]);
    std::fflush(stdout);
    std::vector<pid_t> children;
    for (int w = 0; w < workers; ++w) {
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("fork");
            break;
        }
        if (pid == 0) {
            close(results[0]);
            int index = 0;
            while (read(work[0], &index, sizeof index) == sizeof index) {
                // One line per write, well under the pipe's atomic size, so lines never mix.
                const std::string line = RunJob(jobs[index], settings).Line();
                if (write(results[1], line.data(), line.size()) < 0)
                    _exit(3);
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    close(work[0]);
    close(results[1]);
    std::string pending;
    char buffer[4096];
    size_t received = 0;
    for (;;) {
        const ssize_t got = read(results[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        pending.append(buffer, static_cast<size_t>(got));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            Outcome o;
            if (Outcome::Parse(pending.substr(0, end), o)) {
                done(o);
                ++received;
            }
            pending.erase(0, end + 1);
        }
    }
    close(results[0]);
    for (pid_t pid : children)
        waitpid(pid, nullptr, 0);
    if (received != jobs.size()) {
        std::fprintf(stderr, "%zu of %zu checks did not report (a worker failed)\n",
                     jobs.size() - received, jobs.size());
        std::exit(2);
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Proves every level winnable with four slots and no boosters"};
    int only = 0;
    Settings settings;
    int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    int freshTo = 0;
    app.add_option("--level", only, "check only this level (1-20)")
        ->check(WholeNumberOption(1, 20, "a level number"));
    app.add_option("--fresh-to", freshTo,
                   "check the levels past 20 up to this one as the game makes them afresh")
        ->check(WholeNumberOption(21, 100000, "a level number past 20"));
    app.add_option("--max-states", settings.maxStates, "boards the search may visit per level")
        ->check(WholeNumberOption(1, 1000000000, "a number of boards"));
    app.add_option("--jobs", workers, "processes playing levels at once (default: up to 8)")
        ->check(WholeNumberOption(1, 64, "a number of processes"));
    app.add_flag("-v,--verbose", settings.verbose, "print the order and the board after every tap");
    app.add_flag("--search-only", settings.noPlay, "skip the play through the real game");
    CLI11_PARSE(app, argc, argv);
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    if (settings.verbose)
        workers = 1;  // the board after every tap reads in order
    const Clock::time_point start = Clock::now();

    std::vector<Job> jobs;
    const int first = freshTo ? Configs::TOTAL_LEVEL + 1 : only ? only : 1;
    const int last = freshTo ? freshTo : only ? only : Configs::TOTAL_LEVEL;
    for (int n = last; n >= first; --n)
        for (int s = 0; s < (settings.noPlay ? 1 : kScreenCount); ++s)
            jobs.push_back({n, s});
    workers = std::min<int>(workers, static_cast<int>(jobs.size()));

    // The progress line is for a person watching; logs and CTest get the rows only.
    const bool progress = isatty(fileno(stderr));
    std::map<int, std::vector<Outcome>> byLevel;
    size_t finished = 0;
    RunAll(jobs, workers, settings, [&](const Outcome& o) {
        byLevel[o.level].push_back(o);
        if (progress) {
            std::fprintf(stderr, "\rchecked %zu of %zu...", ++finished, jobs.size());
            std::fflush(stderr);
        }
    });
    if (progress)
        std::fprintf(stderr, "\r%40s\r", "");

    std::printf("%-6s %8s %10s %7s %6s %5s %9s %8s %7s %6s %8s %8s  %s\n", "level", "vehicles",
                "passengers", "tunnels", "width", "taps", "states", "greedy", "random", "seen",
                "search", "game", "result");
    int failures = 0;
    for (int n = first; n <= last; ++n) {
        std::vector<Outcome>& runs = byLevel[n];
        std::sort(runs.begin(), runs.end(),
                  [](const Outcome& a, const Outcome& b) { return a.screen < b.screen; });
        const Outcome& main = runs.front();
        const Outcome* failed = nullptr;
        float least = 1.0f;
        for (const Outcome& o : runs) {
            least = std::min(least, o.leastShare);
            if (!o.ok && !failed)
                failed = &o;
        }
        if (failed)
            ++failures;
        std::string result = failed ? failed->result : main.result;
        char greedy[16];
        std::snprintf(greedy, sizeof greedy, "%s %d", main.greedyWon ? "won" : "lost",
                      main.greedyTaps);
        char seen[16];
        if (settings.noPlay)
            std::snprintf(seen, sizeof seen, "-");
        else
            std::snprintf(seen, sizeof seen, "%.0f%%", least * 100.0f);
        std::printf("%-6d %8d %10d %7d %6.1f %5d %9ld %8s %6.0f%% %6s %7.3fs %7.1fs  %s\n", n,
                    main.vehicles, main.passengers, main.tunnels, main.lotWidth, main.taps,
                    main.states, greedy, main.randomRate * 100.0, seen, main.searchSeconds,
                    main.gameSeconds, result.c_str());
    }
    std::printf(
        "greedy: the head's color first (taps until won or stuck); random: share of %d "
        "games won tapping any free vehicle; seen: least share of itself a waiting or "
        "parked vehicle showed (at least %.0f%% needed)\n",
        kRandomGames, ScreenProof::MIN_SHARE * 100.0f);
    if (failures)
        std::printf("%d level(s) fail\n", failures);
    else
        std::printf("all levels can be won%s, in %.2f s on %d processes\n",
                    settings.noPlay ? " (searched, not played)" : ", on every screen", Since(start),
                    workers);
    return failures ? 1 : 0;
}
