// Plays levels 1 to N from a fresh save headless, through the game's real views (the privacy
// question, the win view, the gift box, the slot offer, the rewarded test videos), and prints
// what the player ends with:
//
//   campaign_run [--levels 21] [-v] [--data-dir DIR [--events-endpoint URL] [--until-sent S]]
//
// With a data folder the saves and the event log stay there, and the events can be posted as
// the game posts them; a save that has won the levels already plays nothing, so a second run
// only sends what the first left unsent.
//
// Exits 1 when a level or a view did not go as a player would expect, naming the level and the
// step.
#include "game/app/campaign_run.h"
#include "engine/core/log.h"
#include "game/services/services_settings.h"

#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    CLI::App cli{"Plays the campaign through the interface from a fresh save"};
    CampaignRun::Plan plan;
    cli.add_option("--levels", plan.levels, "Play levels 1 to this one")->check(CLI::Range(1, 60));
    cli.add_flag("-v,--verbose", plan.verbose, "One line per step");
    cli.add_flag("--boosters", plan.boosterRound,
                 "Then the next level: each booster once, one bought, two losses, a retry");
    std::string dataDir;
    cli.add_option("--data-dir", dataDir, "Keep the saves and the event log in this folder");
    cli.add_option("--events-endpoint", plan.eventsEndpoint,
                   "Post the events to this http(s) collector (needs --data-dir)");
    cli.add_option("--events-batch", plan.eventsBatchSize, "Events per posted batch")
        ->check(CLI::Range(1, 10000));
    cli.add_option("--until-sent", plan.untilSentSeconds,
                   "Then run until every event was sent, up to this many seconds")
        ->check(CLI::Range(0.0, 3600.0));
    CLI11_PARSE(cli, argc, argv);
    if (!plan.eventsEndpoint.empty() && dataDir.empty()) {
        std::fputs(
            "--events-endpoint needs --data-dir: events are sent from the data folder's "
            "event log\n",
            stderr);
        return 2;
    }
    plan.dataDir = dataDir;
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    QuillfenSDK::ServicesSettings::SetCurrent(QuillfenSDK::ServicesSettings::Load());
    // The levels' report comes as soon as they are played, so a watcher knows the rest of the
    // run is the sender's.
    bool reported = false;
    const CampaignRun::Outcome outcome =
        CampaignRun::Play(plan, [&](const CampaignRun::Outcome& o) {
            if (plan.untilSentSeconds > 0 && o.ok) {
                std::fputs(CampaignRun::Report(o).c_str(), stdout);
                std::fflush(stdout);
                reported = true;
            }
        });
    if (!reported)
        std::fputs(CampaignRun::Report(outcome).c_str(), stdout);
    else if (!outcome.ok)
        std::fprintf(stdout, "failed %s\n", outcome.failure.c_str());
    else
        std::fprintf(stdout, "unsent %lld\n", static_cast<long long>(outcome.unsent));
    return outcome.ok ? 0 : 1;
}
