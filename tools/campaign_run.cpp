// Plays levels 1 to N from a fresh save headless, through the game's real views (the privacy
// question, the win view, the gift box, the slot offer, the rewarded test videos), and prints
// what the player ends with:
//
//   campaign_run [--levels 21] [-v]
//
// Exits 1 when a level or a view did not go as a player would expect, naming the level and the
// step.
#include "game/app/campaign_run.h"
#include "engine/core/log.h"

#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    CLI::App cli{"Plays the campaign through the interface from a fresh save"};
    CampaignRun::Plan plan;
    cli.add_option("--levels", plan.levels, "Play levels 1 to this one")->check(CLI::Range(1, 60));
    cli.add_flag("-v,--verbose", plan.verbose, "One line per step");
    cli.add_flag("--boosters", plan.boosterRound,
                 "Then the next level: each booster once, one bought, two losses, a retry");
    CLI11_PARSE(cli, argc, argv);
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    const CampaignRun::Outcome outcome = CampaignRun::Play(plan);
    std::fputs(CampaignRun::Report(outcome).c_str(), stdout);
    return outcome.ok ? 0 : 1;
}
