// A fresh save plays levels 1 to 3 through the real game with the services running on a data
// folder, and the event log, as `tollberry events` prints it, holds what the catalogue says such
// a run sends, in order.
#include "engine/prefs/preference_store.h"
#include "game/app/board_session.h"
#include "game/app/tap_order_player.h"
#include "game/board/level_loader.h"
#include "game/board/level_solver.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"
#include "game/services/services_commands.h"
#include "game/services/services_root.h"
#include "support/event_log.h"
#include "support/services_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace QuillfenSDK {
namespace {

TEST(ServicesCampaignTest, LevelsOneToThreeFromAFreshSaveLogTheCataloguesEvents) {
    ServicesSettings settings;
    settings.dataDir = ServicesRun::NewDataDir("campaign");
    ServicesSettings::SetCurrent(settings);
    // The services of earlier cases go: this run's store is the data folder's.
    ServicesRoot::ResetForNewRun(true);
    engine::PreferenceStore::SetCurrent(
        engine::PreferenceStore::Open(settings.dataDir / "prefs.db"));
    {
        BoardSession::Options options;
        options.freshStore = false;
        BoardSession session(options);
        // The services started and settled before the first level: the run plays in the same
        // state however long their workers took on a busy machine.
        ASSERT_TRUE(EventLog::WaitUntilSettled(session));
        ASSERT_TRUE(session.LoadLevel(1));
        const LevelSolver::Timing timing =
            LevelSolver::SceneTiming(*session.Game(), *session.Queue());
        for (int level = 1; level <= 3; ++level) {
            SCOPED_TRACE(level);
            auto data = LevelLoader::Load("Levels/Level" + Utils::GetMapId(level));
            ASSERT_TRUE(data);
            const auto analysis = LevelSolver::Analyze(*data);
            const auto solved = LevelSolver::Solve(analysis, timing);
            ASSERT_TRUE(solved.won);
            if (level > 1) {
                ASSERT_TRUE(session.LoadLevel(level));
            }
            const auto played = TapOrderPlayer::Play(session, solved.order);
            ASSERT_TRUE(played.won) << played.failure;
            ASSERT_TRUE(
                session.RunUntil([&] { return UserData::CurrentLevel() == level + 1; }, 20.0));
        }
    }
    ServicesRoot::ResetForNewRun(true);
    std::ostringstream out, err;
    ASSERT_EQ(ServicesCommands::PrintEvents(settings.dataDir, std::nullopt, std::nullopt, out, err),
              0);
    EXPECT_EQ(err.str(), "");
    std::vector<std::string> log;
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> cols;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '\t'))
            cols.push_back(field);
        ASSERT_EQ(cols.size(), 6u) << line;
        if (cols[1] == EventService::TELEMETRY)
            continue;
        log.push_back(cols[1] + ":" + cols[2] + (cols[3] == "{}" ? "" : " " + cols[3]));
    }
    // Level 1 on a fresh install has no first-time start event (the counter starts at 1);
    // each win sends the attribution event, the two win events and the level reached. The
    // winning orders clear levels 2 and 3 in well under 36 s of play, so neither sends its
    // play-time event, and the whole run stays under the first two-minute session mark.
    EXPECT_THAT(
        log,
        ::testing::ElementsAre(
            "analytics:start_level_1", "analytics:First_tap", "attribution:completed_level_1",
            "analytics:win_level_1", "analytics:Gd_win_level_1",
            "attribution:af_achieved_level {\"complete_level\":\"1\"}", "analytics:start_level_2",
            "analytics:Gd_start_level_2", "attribution:completed_level_2", "analytics:win_level_2",
            "analytics:Gd_win_level_2", "attribution:af_achieved_level {\"complete_level\":\"2\"}",
            "analytics:start_level_3", "analytics:Gd_start_level_3",
            "attribution:completed_level_3", "analytics:win_level_3", "analytics:Gd_win_level_3",
            "attribution:af_achieved_level {\"complete_level\":\"3\"}"));
    ServicesRoot::ResetForNewRun(true);
    ServicesSettings::SetCurrent({});
    engine::PreferenceStore::SetCurrent(nullptr);
}

}  // namespace
}  // namespace QuillfenSDK
