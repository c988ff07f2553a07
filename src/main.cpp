// Tollberry's entry point: reads the options, opens the player's saves and runs the game.
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/wall_clock.h"
#include "engine/platform/network_reachability.h"
#include "engine/prefs/data_dir.h"
#include "engine/prefs/data_dir_lock.h"
#include "engine/prefs/durable_files.h"
#include "engine/prefs/preference_store.h"
#include "engine/resource/log_text.h"
#include "engine/resource/resources.h"
#include "game/app/build_info.h"
#include "game/app/game_app.h"
#include "game/app/option_checks.h"
#include "game/app/option_validator.h"
#include "game/services/endpoint_url.h"
#include "game/services/http_client.h"
#include "game/services/service_backends.h"
#include "game/services/services_commands.h"
#include "game/services/services_settings.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    CLI::App cli{"Tollberry - tap the cars, fill the buses, clear the queue."};
    cli.set_version_flag("--version", std::string("tollberry ") + BuildInfo::Version() +
                                          " (commit " + BuildInfo::Commit() + ")");
    GameOptions options;
    std::string dataDir;
    std::string seed;
    bool headless = false;
    cli.add_flag("--headless", headless, "Run without a window (tools, replays, tests)");
    cli.add_flag("--debug", options.debug,
                 "Testers' aids: level number and theme inputs, a rewarded video always ready");
    cli.add_option("--data-dir", dataDir, "Folder for saves (default: the user's data folder)")
        ->check(FolderOption());
    cli.add_option("--seed", seed, "Seed for the random source, so a run can be repeated");
    cli.add_option("--level", options.level, "Start at this level number")
        ->check(WholeNumberOption(1, OptionChecks::kMaxLevel, "a level number"));
    cli.add_flag("--home", options.home, "Open the window on the home screen");
    cli.add_option("--frames", options.frames,
                   "Headless or screenshot: stop after this many 60 Hz frames (0: at the "
                   "level's end)")
        ->check(
            WholeNumberOption(0, OptionChecks::kMaxFrames, "a number of frames (an hour at most)"));
    cli.add_option("--screenshot", options.screenshot,
                   "Play --frames frames headless (with --tap), then write this PNG");
    std::vector<std::string> taps;
    cli.add_option("--tap", taps,
                   "Scripted tap FRAME:X,Y (pixel from the top-left) or FRAME:vN (vehicle N)");
    cli.add_option("--width", options.width, "Window or screenshot width")
        ->check(
            WholeNumberOption(OptionChecks::kMinSize, OptionChecks::kMaxSize, "a width in pixels"));
    cli.add_option("--height", options.height, "Window or screenshot height")
        ->check(WholeNumberOption(OptionChecks::kMinSize, OptionChecks::kMaxSize,
                                  "a height in pixels"));
    cli.add_flag("--offline", options.offline,
                 "Play as if the device had no network (the no-connection view from its level)");
    cli.add_option("--frame-log", options.frameLog,
                   "Window: write each frame's cost in ms, whether it was shown, and what was "
                   "drawn anew, to this file");
    std::string now;
    cli.add_option("--now", now, "Start the calendar at this local time: YYYY-MM-DD[THH:MM[:SS]]");
    // The services: where remote values and events go for this run, and the two log views.
    QuillfenSDK::ServicesSettings services = QuillfenSDK::ServicesSettings::Load();
    cli.add_option("--remote-config", services.remoteConfigSource,
                   "Fetch remote values from this http(s) URL or JSON file");
    cli.add_option("--events-endpoint", services.eventsEndpoint,
                   "Post analytics events to this http(s) collector URL (credentials come "
                   "from the environment or services.json)");
    cli.add_option("--ad-fill", services.adFill, "Test ads: share of loads that find a video")
        ->check(NumberOption(0.0, 1.0, "a share"));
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
    if (options.offline)
        engine::NetworkReachability::SetOverride(false);
    if (!seed.empty()) {
        std::string error;
        std::optional<uint64_t> value = OptionChecks::Seed(seed, error);
        if (!value) {
            engine::Log::Error("--seed: {}", error);
            return 2;
        }
        options.seed = *value;
    }
    if (!now.empty()) {
        auto start = engine::ParseIso8601(now);
        if (!start) {
            engine::Log::Error(
                "--now {}: expected YYYY-MM-DD, YYYY-MM-DDTHH:MM or "
                "YYYY-MM-DDTHH:MM:SS",
                engine::Quoted(now));
            return 2;
        }
        engine::WallClock::SetCurrent(std::make_unique<engine::ShiftedClock>(*start));
    }
    for (const std::string& text : taps) {
        ScriptedTap tap;
        std::string error;
        if (!ParseScriptedTap(text, tap, &error)) {
            engine::Log::Error("--tap {}: {}", engine::Quoted(text), error);
            return 2;
        }
        options.taps.push_back(tap);
    }
    if (std::string error = OptionChecks::Taps(options); !error.empty()) {
        engine::Log::Error("--tap: {}", error);
        return 2;
    }
    // A command line is seen by every user of the machine and kept in shell histories.
    if (cli.count("--events-endpoint") &&
        QuillfenSDK::EndpointUrl::HasCredentials(services.eventsEndpoint)) {
        engine::Log::Error(
            "--events-endpoint {}: credentials do not belong on the command line; "
            "set {} and {} (or events.user and events.password in services.json)",
            QuillfenSDK::HttpClient::Redacted(services.eventsEndpoint),
            QuillfenSDK::ServicesSettings::EVENTS_USER_ENV,
            QuillfenSDK::ServicesSettings::EVENTS_PASSWORD_ENV);
        return 2;
    }
    options.dataDir = dataDir.empty() ? engine::DefaultDataDir() : std::filesystem::path(dataDir);

    if (eventsCommand->parsed())
        return QuillfenSDK::ServicesCommands::PrintEvents(options.dataDir, eventService, eventSince,
                                                          std::cout, std::cerr);
    if (std::string problem = engine::Resources::ContentProblem(); !problem.empty()) {
        engine::Log::Error("{}", problem);
        return 1;
    }
    // Testers always find a rewarded video ready, at once.
    if (options.debug) {
        services.adFill = 1.0;
        services.adLoadMs = 0;
    }
    // A scratch-save run (--level) keeps its events in memory, out of the player's log.
    services.dataDir = options.level > 0 ? std::filesystem::path() : options.dataDir;
    QuillfenSDK::ServicesSettings::SetCurrent(services);
    engine::Random::SeedGlobal(options.seed);

    engine::DurableFiles::Install();
    auto storeFile = options.dataDir / "prefs.db";
    if (options.level > 0) {
        // An explicit level plays on a scratch save: the player's saves are not opened for
        // writing, so such a run may go alongside the game itself. Given a data folder, the
        // scratch save starts as a copy of its saves (a prepared player: coins, boosters, the
        // privacy answer); without one it starts empty.
        const bool fromFolder = cli.count("--data-dir") > 0;
        options.scratchFromSaves = fromFolder;
        engine::PreferenceStore::SetCurrent(
            fromFolder ? engine::PreferenceStore::OpenCopyInMemory(storeFile)
                       : engine::PreferenceStore::OpenInMemory());
        engine::Log::Info("Level {} on a scratch {}; the saves in {} are not changed",
                          options.level, fromFolder ? "copy of the saves" : "save",
                          engine::Printable(options.dataDir.string()));
        const int code = RunGame(options);
        QuillfenSDK::ServiceBackends::SetCurrent(nullptr);
        return code;
    }
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    engine::DataDirLock::Outcome outcome;
    std::string why;
    std::filesystem::path lockFile = storeFile;
    lockFile += ".lock";
    auto lock = engine::DataDirLock::Acquire(lockFile, outcome, why);
    if (outcome == engine::DataDirLock::Outcome::HeldByAnother) {
        engine::Log::Error(
            "Tollberry is already running on the saves in {} ({}); close it first, or give "
            "this one its own --data-dir",
            engine::Printable(options.dataDir.string()), why);
        return 1;
    }
    if (!lock)
        engine::Log::Warn("Saves in {}: {}; a second copy of the game would not be stopped",
                          engine::Printable(options.dataDir.string()), why);
    engine::PreferenceStore::SetCurrent(engine::PreferenceStore::Open(storeFile));
    engine::Log::Info("Saves in {}", engine::Printable(storeFile.string()));
    if (remoteCommand->parsed())
        return QuillfenSDK::ServicesCommands::PrintRemoteConfig(options.dataDir, std::cout,
                                                                std::cerr);
    const int code = RunGame(options);
    // The event sender stops (its batch stays unsent if cut short) before the process ends.
    QuillfenSDK::ServiceBackends::SetCurrent(nullptr);
    // Saves what a busy file kept back while the lock still guards the store.
    engine::PreferenceStore::SetCurrent(nullptr);
    return code;
}
