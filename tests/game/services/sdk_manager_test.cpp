#include "game/services/sdk_manager.h"
#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/boosters/game_ui.h"
#include "game/core/event_manager.h"
#include "game/core/user_data.h"
#include "game/services/event_store.h"
#include "game/services/event_time_level.h"
#include "game/services/services_root.h"
#include "game/ui/ui_manager.h"
#include "support/board_harness.h"
#include "support/event_log.h"
#include "support/log_capture.h"
#include "support/services_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <algorithm>

namespace QuillfenSDK {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs whose ads switch is off, so the test ads' own events stay out of the log.
ServicesSettings NoAds() {
    ServicesSettings s;
    s.showAdsOnFreshInstall = false;
    return s;
}

TEST(SDKManagerTest, EventsBeforeTheServiceIsReadyAreStoredAtOnceInTheOrderRaised) {
    ServicesRun run({});
    LogCapture log;
    // Nothing has stepped yet: the dependency check cannot have been picked up. The events are
    // in the store all the same (the sender posts them once the service is ready), so a
    // start-up that fails or a quit before it completes loses none of them.
    SDKManager::AddTrackingEvent("first");
    SDKManager::AddTrackingEvent("second");
    SDKManager::PushAttributionEvent("direct");
    EXPECT_THAT(EventLog::All(),
                ElementsAre("analytics:first", "analytics:second", "attribution:direct"));
    EXPECT_FALSE(log.Has("Analytics event first"));
    ASSERT_TRUE(run.WaitUntilReady());
    SDKManager::AddTrackingEvent("third");
    EXPECT_THAT(EventLog::All(), ElementsAre("analytics:first", "analytics:second",
                                             "attribution:direct", "analytics:third"));
    EXPECT_THAT(RemoteServicesManager::Instance()->QueuedEvents(), IsEmpty());
    // The log tells each of them once, the early ones when the service became ready.
    EXPECT_TRUE(log.Has("Analytics event first"));
    EXPECT_TRUE(log.Has("Analytics event third"));
}

TEST(SDKManagerTest, AStartUpThatFailsKeepsItsEventsAndTheirGuardsForTheNextLaunch) {
    // A data folder whose services cannot start this run (the check fails), but whose saves
    // and event store are on file.
    ServicesSettings s;
    s.dataDir = ServicesRun::NewDataDir("failing");
    {
        ServicesRun run(s, false);
        ServicesRoot::Start();
        // The dependency check has not answered: this is the window in which events used to
        // live in memory only while their guards were already saved.
        SDKManager::AddTrackingEvent("start_level_1");
        SDKManager::AddFirstTrackingEvent("First_tap");
        EXPECT_TRUE(UserData::CheckUniqueKey("First_tap"));
    }
    // The next launch finds both in the store, and does not raise First_tap again.
    ServicesRun again(s);
    SDKManager::AddFirstTrackingEvent("First_tap");
    EXPECT_THAT(EventLog::All(), ElementsAre("analytics:start_level_1", "analytics:First_tap"));
}

TEST(SDKManagerTest, AGuardIsSetOnlyOnceItsEventIsOnFile) {
    ServicesSettings s;
    s.dataDir = ServicesRun::NewDataDir("guard");
    {
        ServicesRun run(s);
        ASSERT_TRUE(run.WaitUntilReady());
        // Another program holds the event store: the event is kept in memory for a moment.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open((s.dataDir / EventStore::FILE_NAME).c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        SDKManager::AddFirstTrackingEvent("First_use_OnSortData");
        EXPECT_FALSE(UserData::CheckUniqueKey("First_use_OnSortData"));
        // Raised again in the same run, it is still once.
        SDKManager::AddFirstTrackingEvent("First_use_OnSortData");
        EXPECT_EQ(ServiceBackends::Current().Events().PendingCount(), 1u);
        ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        // Once the store is free the kept event goes in with the next one; the guard is set
        // by the next raise of a first-time event, not guessed.
        SDKManager::AddTrackingEvent("after");
        EXPECT_EQ(ServiceBackends::Current().Events().PendingCount(), 0u);
    }
    // A later launch may raise it again (stored twice beats never), and then its guard holds.
    ServicesRun again(s);
    ASSERT_TRUE(again.WaitUntilReady());
    SDKManager::AddFirstTrackingEvent("First_use_OnSortData");
    EXPECT_TRUE(UserData::CheckUniqueKey("First_use_OnSortData"));
    int stored = 0;
    for (const std::string& line : EventLog::All())
        stored += line == "analytics:First_use_OnSortData";
    EXPECT_EQ(stored, 2);
}

TEST(SDKManagerTest, AFirstTimeEventIsSentOncePerInstallAcrossRestarts) {
    ServicesSettings s;
    // Both launches share this folder; a new one per launch would look like a new install and send
    // the event again.
    s.dataDir = ServicesRun::NewDataDir("first");
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        ServicesRun run(s);
        ASSERT_TRUE(run.WaitUntilReady());
        SDKManager::AddFirstTrackingEvent("First_tap");
        // The repeat within one launch must be dropped as well, not just the one after a restart.
        SDKManager::AddFirstTrackingEvent("First_tap");
        int sent = 0;
        for (const std::string& line : EventLog::All())
            sent += line == "analytics:First_tap";
        EXPECT_EQ(sent, 1);  // the store is the data folder's: the first launch's event only
    }
}

TEST(SDKManagerTest, TheSecondAnalyticsServiceRecordsOnlyItsOwnStart) {
    ServicesRun run({});
    run.Step();
    auto events = ServiceBackends::Current().Events().Query(EventService::TELEMETRY, {});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "session_start");
}

TEST(SDKManagerTest, SessionTimersRunOnGameTimeAndStandStillWhilePaused) {
    ServicesRun run(NoAds());
    ASSERT_TRUE(run.WaitUntilReady());
    EventLog log;
    log.Skip();
    // 100 s before the pause and 21 s after it make 121 s of game time, just past the two-minute
    // mark. Had the 300 s pause counted, both the two- and five-minute marks would have passed
    // during it.
    run.StepSeconds(100.0);
    run.World().SetTimeScale(0.0);
    run.StepSeconds(300.0);  // a popup holds the game for five minutes
    EXPECT_THAT(log.Next(), IsEmpty());
    run.World().SetTimeScale(1.0);
    run.StepSeconds(21.0);
    EXPECT_THAT(log.Next(), ElementsAre("analytics:session_2m"));
    // Game time is now 121 + 1800 = 1921 s, so every mark up to thirty minutes is passed and each
    // is sent once, in order.
    run.StepSeconds(30 * 60.0);
    EXPECT_THAT(log.Next(), ElementsAre("analytics:session_5m", "analytics:session_10m",
                                        "analytics:session_15m", "analytics:session_20m",
                                        "analytics:session_30m"));
    // Another hour adds nothing: thirty minutes is the last mark.
    run.StepSeconds(60 * 60.0);
    EXPECT_THAT(log.Next(), IsEmpty());
}

TEST(EventTimeLevelTest, PlayTimeIsSentFromFortySecondsInTensOfSeconds) {
    // 35 s is too short to send, 36 s goes out as 40 and 47 s as 50.
    const struct {
        double seconds;
        std::vector<std::string> sent;
    } cases[] = {
        {35.0, {}},
        {36.0, {"analytics:Level_2_playtime time=40.0"}},
        {47.0, {"analytics:Level_2_playtime time=50.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        ServicesRun run(NoAds());
        auto* timer = engine::GameObject::Create("timer")->AddComponent<EventTimeLevel>();
        run.Step();
        EventLog log;
        log.Skip();
        // A retry starts from zero again.
        timer->InitTime();
        run.StepSeconds(20.0);
        // Throws away the 20 s just played. If they were kept, the 35 s case would reach 55 s and
        // send an event.
        timer->InitTime();
        run.World().SetTimeScale(0.0);
        // Paused time must not count either: 35 + 30 = 65 s would also send.
        run.StepSeconds(30.0);
        run.World().SetTimeScale(1.0);
        // The small extra keeps the stepped time from ending just short of the wanted second.
        run.StepSeconds(c.seconds + 0.01);
        timer->PushAnalyticsEvent("Level_2_playtime");
        EXPECT_EQ(log.Next(), c.sent);
    }
}

// Level caps, through the board.
class LevelEventCapsTest : public ::testing::Test {
  protected:
    using H = BoardHarness;
    BoardHarness board;
    LevelData OneCar() { return H::Lot({H::Car(7, 0, -3)}); }
};

TEST_F(LevelEventCapsTest, StartEventsStopAt100AndFirstTimeEventsAt20) {
    ASSERT_TRUE(EventLog::WaitUntilReady(board.Session()));
    EventLog log;
    log.Skip();
    // With a count of 20, level 21 is new to the player, so the missing first-time start event
    // comes from the cap and not from a replay.
    UserData::SetCountLevel(20);
    ASSERT_TRUE(board.Play(21, OneCar()));
    EXPECT_THAT(log.Next(), ElementsAre("analytics:start_level_21"));
    EXPECT_EQ(UserData::CountLevel(), 21);
    // Level 101 is new in the same way, but it lies past both caps and logs nothing.
    UserData::SetCountLevel(100);
    ASSERT_TRUE(board.Play(101, OneCar()));
    EXPECT_THAT(log.Next(), IsEmpty());
}

TEST_F(LevelEventCapsTest, AWinPast100SendsOnlyTheAttributionEvents) {
    ASSERT_TRUE(EventLog::WaitUntilReady(board.Session()));
    UserData::SetCountLevel(149);
    ASSERT_TRUE(board.Play(150, OneCar()));
    // Every fifth level announces itself as hard first; the board takes taps once it is gone.
    ASSERT_TRUE(
        board->RunUntil([&] { return !board->UI()->IsOpen(board->UI()->HardLevelView()); }, 10.0));
    EventLog log;
    log.Skip();
    // Level 150 is a hard level: its banner takes presses until it has gone.
    ASSERT_TRUE(board->RunUntil([&] { return !board->UI()->IsShowPopup(); }, 10.0));
    // The lot holds a single car, so this one tap wins the level.
    board->TapVehicle(board->Vehicles()[0]);
    ASSERT_TRUE(board->RunUntil([] { return UserData::CurrentLevel() == 151; }, 20.0));
    // Below the cap a win also logs win_level and Gd_win_level events; at 150 both are absent.
    // First_tap is here because this is the first tap on a fresh store.
    EXPECT_THAT(log.Next(), ElementsAre("analytics:First_tap", "attribution:completed_level_150",
                                        "attribution:af_achieved_level complete_level=150"));
}

// The once-only booster events, through the HUD's buttons: each booster used twice (the VIP slot
// on two plays of the level, as it holds one car a level) stores its first-use event once.
TEST_F(LevelEventCapsTest, EachBoostersFirstUseIsStoredOnce) {
    constexpr int kShuffle = 0, kSort = 1, kVip = 2;
    const LevelData lot = H::Lot({H::Car(0, -4, -3), H::Car(1, 0, -3), H::Car(2, 4, -3)});
    auto hud = [&] { return board->World().FindObjectOfType<GameUI>(); };
    auto press = [&](int tool) {
        engine::ui::Button* button = hud()->ToolButton(tool);
        const glm::vec2 at =
            engine::ui::RectTransform::Of(button->GameObject())->ScreenRect().Center();
        board->Drag(at, at);
        board->Step();
    };
    auto hudBack = [&] {
        return board->RunUntil([&] { return hud()->IngameElements()->Interactable(); }, 5.0);
    };
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play);
        ASSERT_TRUE(board.Play(2, lot));
        ASSERT_TRUE(board->WaitUntilReady());
        for (int tool : {kShuffle, kSort, kVip})
            UserData::SetToolBoster(tool, 2);
        EventManager::EmitEvent(EVENT_TYPE::TOGGLE_UI, true);
        for (int tool : {kShuffle, kSort}) {
            press(tool);
            ASSERT_TRUE(hudBack());
            press(tool);
            ASSERT_TRUE(hudBack());
        }
        press(kVip);
        board->TapVehicle(board->Vehicles()[2]);
        ASSERT_TRUE(hudBack());
    }
    const std::vector<std::string> all = EventLog::All();
    const struct {
        const char* event;
        int tool;
    } cases[] = {{"analytics:First_use_ShuffleVehicles", kShuffle},
                 {"analytics:First_use_OnSortData", kSort},
                 {"analytics:First_use_VIPSLOT", kVip}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        EXPECT_EQ(std::count(all.begin(), all.end(), c.event), 1);
        EXPECT_TRUE(UserData::CheckUniqueKey(std::string(c.event).substr(10)));
        // Both uses happened: the stock went from 2 to 0 on the second play.
        EXPECT_EQ(UserData::GetToolBoster(c.tool), c.tool == kVip ? 1 : 0);
    }
}

}  // namespace
}  // namespace QuillfenSDK
