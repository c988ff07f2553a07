// Tollberry's entry point: reads the options, opens the player's saves and runs the game.
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/wall_clock.h"
#include "engine/prefs/data_dir.h"
#include "engine/prefs/preference_store.h"
#include "game/app/game_app.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    CLI::App cli{"Tollberry - tap the cars, fill the buses, clear the queue."};
    GameOptions options;
    std::string dataDir;
    bool headless = false;
    cli.add_flag("--headless", headless, "Run without a window (tools, replays, tests)");
    cli.add_option("--data-dir", dataDir, "Folder for saves (default: the user's data folder)");
    cli.add_option("--seed", options.seed, "Seed for the random source, so a run can be repeated");
    cli.add_option("--level", options.level, "Start at this level number (1 and up)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--frames", options.frames,
                   "Headless or screenshot: stop after this many 60 Hz frames")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", options.screenshot,
                   "Play --frames frames headless (with --tap), then write this PNG");
    std::vector<std::string> taps;
    cli.add_option("--tap", taps,
                   "Scripted tap FRAME:X,Y (pixel from the top-left) or FRAME:vN (vehicle N)");
    cli.add_option("--width", options.width, "Window or screenshot width")
        ->check(CLI::Range(64, 8192));
    cli.add_option("--height", options.height, "Window or screenshot height")
        ->check(CLI::Range(64, 8192));
    std::string now;
    cli.add_option("--now", now, "Start the calendar at this local time: YYYY-MM-DD[THH:MM[:SS]]");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    options.headless = headless;
    if (!now.empty()) {
        auto start = engine::ParseIso8601(now);
        if (!start) {
            engine::Log::Error(
                "--now {}: expected YYYY-MM-DD, YYYY-MM-DDTHH:MM or "
                "YYYY-MM-DDTHH:MM:SS",
                now);
            return 2;
        }
        engine::WallClock::SetCurrent(std::make_unique<engine::ShiftedClock>(*start));
    }
    for (const std::string& text : taps) {
        ScriptedTap tap;
        if (!ParseScriptedTap(text, tap)) {
            engine::Log::Error("--tap {}: expected FRAME:X,Y or FRAME:vN", text);
            return 2;
        }
        options.taps.push_back(tap);
    }
    options.dataDir = dataDir.empty() ? engine::DefaultDataDir() : std::filesystem::path(dataDir);

    engine::Random::SeedGlobal(options.seed);
    auto storeFile = options.dataDir / "prefs.db";
    engine::PreferenceStore::SetCurrent(engine::PreferenceStore::Open(storeFile));
    engine::Log::Info("Saves in {}", storeFile.string());
    return RunGame(options);
}
