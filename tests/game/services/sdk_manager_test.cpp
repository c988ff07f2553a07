/*
 * Checks when game events reach the analytics and attribution logs: what waits for the service,
 * what is sent once per install, and which level numbers and play times send anything. Tracking
 * events queue until the service is ready and then go out in order, while attribution events go
 * straight through. Cases that compare new events wait or step first, then call Skip on the log,
 * so start-up events do not mix with their own. Timers are driven by stepping the run and changing
 * the world's time scale.
 */
#include "game/services/sdk_manager.h"
#include "engine/object/game_object.h"
#include "game/core/user_data.h"
#include "game/services/event_time_level.h"
#include "game/ui/ui_manager.h"
#include "support/board_harness.h"
#include "support/event_log.h"
#include "support/services_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

TEST(SDKManagerTest, EventsBeforeTheServiceIsReadyAreSentInOrderOnceItIs) {
    ServicesRun run({});
    // Nothing has stepped yet: the dependency check cannot have been picked up.
    SDKManager::AddTrackingEvent("first");
    SDKManager::AddTrackingEvent("second");
    SDKManager::PushAttributionEvent("direct");
    // The attribution event was pushed last yet stands alone in the log, since it does not wait
    // for the service as the two tracking events do.
    EXPECT_THAT(EventLog::All(), ElementsAre("attribution:direct"));
    ASSERT_TRUE(run.WaitUntilReady());
    SDKManager::AddTrackingEvent("third");
    EXPECT_THAT(EventLog::All(), ElementsAre("attribution:direct", "analytics:first",
                                             "analytics:second", "analytics:third"));
    EXPECT_THAT(RemoteServicesManager::Instance()->QueuedEvents(), IsEmpty());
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

}  // namespace
}  // namespace QuillfenSDK
