// Tollberry's entry point: reads the options, opens the player's saves and runs the game.
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/data_dir.h"
#include "engine/prefs/preference_store.h"
#include "game/app/game_app.h"
#include "game/services/service_backends.h"
#include "game/services/services_commands.h"
#include "game/services/services_settings.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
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
    // The services: where remote values and events go for this run, and the two log views.
    QuillfenSDK::ServicesSettings services = QuillfenSDK::ServicesSettings::Load();
    cli.add_option("--remote-config", services.remoteConfigSource,
                   "Fetch remote values from this http(s) URL or JSON file");
    cli.add_option("--events-endpoint", services.eventsEndpoint,
                   "Post analytics events to this http(s) collector URL");
    cli.add_option("--ad-fill", services.adFill, "Test ads: share of loads that find a video")
        ->check(CLI::Range(0.0, 1.0));
    cli.add_option("--ad-load-ms", services.adLoadMs, "Test ads: milliseconds a load takes")
        ->check(CLI::Range(0, 60000));
    cli.fallthrough();
    CLI::App* eventsCommand = cli.add_subcommand("events", "Print the event log of the saves");
    std::optional<std::string> eventService, eventSince;
    eventsCommand->add_option("--service", eventService,
                              "Only this service (analytics, attribution, telemetry, store)");
    eventsCommand->add_option("--since", eventSince,
                              "From this UTC time on: YYYY-MM-DD[THH:MM[:SS]] or epoch seconds");
    CLI::App* remoteCommand =
        cli.add_subcommand("remote-config", "Print every remote value, its value and source");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    options.headless = headless;
    for (const std::string& text : taps) {
        ScriptedTap tap;
        if (!ParseScriptedTap(text, tap)) {
            engine::Log::Error("--tap {}: expected FRAME:X,Y or FRAME:vN", text);
            return 2;
        }
        options.taps.push_back(tap);
    }
    options.dataDir = dataDir.empty() ? engine::DefaultDataDir() : std::filesystem::path(dataDir);

    if (eventsCommand->parsed())
        return QuillfenSDK::ServicesCommands::PrintEvents(options.dataDir, eventService, eventSince,
                                                          std::cout, std::cerr);

    engine::Random::SeedGlobal(options.seed);
    auto storeFile = options.dataDir / "prefs.db";
    engine::PreferenceStore::SetCurrent(engine::PreferenceStore::Open(storeFile));
    engine::Log::Info("Saves in {}", storeFile.string());
    if (remoteCommand->parsed())
        return QuillfenSDK::ServicesCommands::PrintRemoteConfig(options.dataDir, std::cout,
                                                                std::cerr);
    // A scratch-save run (--level) keeps its events in memory, out of the player's log.
    services.dataDir = options.level > 0 ? std::filesystem::path() : options.dataDir;
    QuillfenSDK::ServicesSettings::SetCurrent(services);
    const int code = RunGame(options);
    // The event sender stops (its batch stays unsent if cut short) before the process ends.
    QuillfenSDK::ServiceBackends::SetCurrent(nullptr);
    return code;
}
