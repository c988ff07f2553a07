// Records and plays deterministic replays of the headless board.
//
//   replay record --level 5 --out level5.replay.json [--seed 7]
//       plays the level checker's winning order for the level and records every tap
//   replay play level5.replay.json
//       plays the replay in a fresh session; exits 1 unless it ends exactly as recorded
#include "game/app/replay.h"
#include "engine/core/log.h"
#include "engine/resource/log_text.h"
#include "game/app/board_session.h"
#include "game/app/option_checks.h"
#include "game/app/tap_order_player.h"
#include "game/board/game_controller.h"
#include "game/board/level_loader.h"
#include "game/board/level_solver.h"
#include "game/board/queue_controller.h"
#include "game/core/utils.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>

namespace {

// The level is used twice: its data feeds the solver, and a live session plays the order found.
// Returns 0 once the file is written, 1 when the solver finds no winning order, and 2 when the
// level can't be loaded or started or the file can't be written.
int Record(int level, uint64_t seed, const std::string& out) {
    std::optional<LevelData> data = LevelLoader::Load("Levels/Level" + Utils::GetMapId(level));
    if (!data)
        return 2;
    BoardSession::Options options;
    options.seed = seed;
    BoardSession session(options);
    // Set up before LoadLevel, so the recorder is already there when the level starts.
    ReplayRecorder recorder(session.World());
    if (!session.LoadLevel(level)) {
        std::fprintf(stderr, "level %d did not start\n", level);
        return 2;
    }
    LevelSolver::Analysis analysis = LevelSolver::Analyze(*data);
    // The timing comes from the session's own controllers, so this has to follow a successful
    // LoadLevel.
    LevelSolver::Result solved =
        LevelSolver::Solve(analysis, LevelSolver::SceneTiming(*session.Game(), *session.Queue()));
    if (!solved.won) {
        std::fprintf(stderr, "level %d: no winning order (%s)\n", level, solved.reason.c_str());
        return 1;
    }
    // Whether the taps really won does not stop the recording: the replay is written either way,
    // and only the last message tells the two apart.
    TapOrderPlayer::Result played = TapOrderPlayer::Play(session, solved.order);
    // Past the win sequence, so the stored level has moved on.
    session.StepSeconds(3.0);

    // Seed, level and screen size are stored beside the events, so that a playback can set up the
    // same conditions.
    Replay replay;
    replay.seed = seed;
    replay.level = level;
    replay.screenWidth = session.World().ScreenWidth();
    replay.screenHeight = session.World().ScreenHeight();
    replay.events = recorder.Events();
    // Taken after the extra three seconds, so the recorded end is the settled state and not the
    // moment of the last tap. Moving it before that step would change what a playback is compared
    // with.
    replay.end = ReplayEnd::Of(session);
    std::ofstream file(out);
    file << replay.ToJson().dump(1) << "\n";
    if (!file) {
        std::fprintf(stderr, "%s: cannot be written\n", out.c_str());
        return 2;
    }
    // The tap count is the length of the solver's order, not the number of events in the file.
    std::printf("recorded level %d: %zu taps, %s%s\n", level, solved.order.size(),
                replay.end.Describe().c_str(), played.won ? "" : " (not won!)");
    return 0;
}

// Returns 0 when the ends match, 1 when they differ and 2 when the file can't be loaded, so a
// script can tell a changed outcome from a bad file.
int Play(const std::string& path) {
    std::string error;
    std::optional<Replay> replay = Replay::LoadFile(path, error);
    if (!replay) {
        std::fprintf(stderr, "%s: %s\n", engine::Printable(path).c_str(), error.c_str());
        return 2;
    }
    ReplayEnd end = ReplayPlayer::Play(*replay);
    std::printf("replayed: %s\n", end.Describe().c_str());
    // Only the end states are compared; the descriptions are printed for the reader and decide
    // nothing.
    if (end == replay->end) {
        std::printf("matches the recording\n");
        return 0;
    }
    std::printf("recorded: %s\nDIFFERS from the recording\n", replay->end.Describe().c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Deterministic replays of the headless board"};
    // Exactly one subcommand must be given, which is why main can treat anything other than record
    // as play.
    app.require_subcommand(1);
    int level = 1;
    uint64_t seed = 1;
    std::string out = "replay.json";
    std::string in;
    CLI::App* record = app.add_subcommand("record", "record the checker's winning order");
    // Checked as text first, so the message names the game's range rather than the type's.
    auto whole = [](int64_t min, int64_t max, std::string what) {
        // The bounds and the name are captured by value because the validator is used after this
        // lambda has returned. An empty string from the check accepts the text; any other string
        // is the error shown.
        return CLI::Validator(
            [=](std::string& text) { return OptionChecks::WholeNumber(text, min, max, what); },
            std::to_string(min) + ".." + std::to_string(max));
    };
    record->add_option("--level", level, "level to play")
        ->required()
        ->check(whole(1, OptionChecks::kMaxLevel, "a level number"));
    record->add_option("--seed", seed, "seed of the session")
        ->check(CLI::Validator(
            [](std::string& text) {
                // The parsed seed is used only as a yes or no here; CLI11 converts the text into
                // seed itself afterwards.
                std::string error;
                return OptionChecks::Seed(text, error) ? std::string() : error;
            },
            "0..18446744073709551615"));
    record->add_option("--out", out, "replay file to write");
    CLI::App* play = app.add_subcommand("play", "play a replay and compare its end");
    play->add_option("file", in, "replay file")->required();
    // On bad arguments or --help this macro returns from main, so nothing below runs with
    // unchecked values.
    CLI11_PARSE(app, argc, argv);
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    if (record->parsed())
        return Record(level, seed, out);
    return Play(in);
}
