/*
 * Records taps in a live board session, plays the recording back and requires the same end state.
 * RecordFirstLevel makes the sample: a recorder on the session's world gathers events while cars
 * are tapped, and these join the seed, level and end state in one Replay. ReplayPlayer::Play works
 * from that Replay alone, and its end is compared with the recorded one, directly and after a trip
 * through JSON. The remaining tests drop a tap, follow a solver's order on level 6, or spoil one
 * JSON field at a time.
 */
#include "game/board/replay.h"

#include "game/board/board_session.h"
#include "game/board/game_controller.h"
#include "game/board/level_loader.h"
#include "game/board/level_solver.h"
#include "game/board/queue_controller.h"
#include "game/board/tap_order_player.h"
#include "game/board/vehicle.h"

#include <gtest/gtest.h>

namespace {

// Records a session on the first level: the spotlighted car, a tap on the car that is blocked
// (it bumps into the one in front), then the rest, and on past the win sequence.
Replay RecordFirstLevel(uint64_t seed) {
    BoardSession::Options options;
    options.seed = seed;
    BoardSession session(options);
    ReplayRecorder recorder(session.World());
    EXPECT_TRUE(session.LoadLevel(1));
    // The list is taken once, so an index keeps naming the same car after others have driven off.
    std::vector<Vehicle*> cars = session.Vehicles();
    EXPECT_EQ(cars.size(), 3u);
    auto settle = [&] { session.RunUntil([&] { return TapOrderPlayer::Settled(session); }, 30); };
    session.TapVehicle(cars[0]);
    settle();
    session.TapVehicle(cars[2]);  // blocked by car 1: a crash, nothing else
    session.StepSeconds(1.0);
    EXPECT_EQ(cars[2]->GetBoardingSlot(), nullptr);
    session.TapVehicle(cars[1]);
    settle();
    session.TapVehicle(cars[2]);
    session.RunUntil([&] { return !session.IsPlaying(); }, 30);
    // The level number rises during the win sequence, after play has stopped; an end taken at once
    // would miss the step from 1 to 2.
    session.StepSeconds(3.0);

    Replay replay;
    replay.seed = seed;
    replay.level = 1;
    replay.events = recorder.Events();
    replay.end = ReplayEnd::Of(session);
    return replay;
}

TEST(ReplayTest, ARecordedSessionReplaysToTheSameEnd) {
    Replay replay = RecordFirstLevel(42);
    ASSERT_EQ(replay.events.size(), 8u);  // four taps, each a press and a release
    EXPECT_FALSE(replay.end.playing);
    EXPECT_EQ(replay.end.coins, 12);
    EXPECT_EQ(replay.end.boarded, 12);
    EXPECT_EQ(replay.end.level, 2);

    EXPECT_EQ(ReplayPlayer::Play(replay), replay.end);
    // Through the file form too.
    std::string error;
    std::optional<Replay> read = Replay::FromJson(replay.ToJson(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->events, replay.events);
    EXPECT_EQ(ReplayPlayer::Play(*read), replay.end);
}

TEST(ReplayTest, ATapLeftOutChangesTheEnd) {
    Replay replay = RecordFirstLevel(42);
    // Drops a press together with its release, 8 events to 6, so the third car is never sent:
    // fewer than 12 passengers board and the level stays in play.
    replay.events.resize(replay.events.size() - 2);  // the last tap
    ReplayEnd end = ReplayPlayer::Play(replay);
    EXPECT_NE(end, replay.end);
    EXPECT_TRUE(end.playing);
    EXPECT_LT(end.boarded, 12);
}

TEST(ReplayTest, TheCheckersOrderReplaysExactlyOnALevelWithATunnel) {
    std::optional<LevelData> level = LevelLoader::Load("Levels/Level06");
    ASSERT_TRUE(level);
    Replay replay;
    replay.seed = 7;
    replay.level = 6;
    {
        // One session at a time: the managers are found per world, and a second live session
        // would find the first one's.
        BoardSession::Options options;
        options.seed = replay.seed;
        BoardSession session(options);
        ReplayRecorder recorder(session.World());
        ASSERT_TRUE(session.LoadLevel(replay.level));
        // The solver plans on the level data but takes its timing from the loaded scene's own
        // controllers.
        LevelSolver::Result solved =
            LevelSolver::Solve(LevelSolver::Analyze(*level),
                               LevelSolver::SceneTiming(*session.Game(), *session.Queue()));
        ASSERT_TRUE(solved.won);
        ASSERT_TRUE(TapOrderPlayer::Play(session, solved.order).won);
        session.StepSeconds(3.0);
        replay.events = recorder.Events();
        replay.end = ReplayEnd::Of(session);
    }
    EXPECT_EQ(replay.end.boarded, level->PassengerCount());
    EXPECT_EQ(replay.end.coins, level->PassengerCount());
    EXPECT_EQ(ReplayPlayer::Play(replay), replay.end);
}

TEST(ReplayTest, MalformedReplaysNameTheField) {
    const nlohmann::json good = RecordFirstLevel(1).ToJson();
    // Returns a fresh copy of the good JSON with one value replaced, so the error can only come
    // from that value. The path /events/1/0 is the second event's frame; 1 counts as going back
    // because the first press is recorded later than that.
    auto with = [&](const std::string& pointer, nlohmann::json value) {
        nlohmann::json j = good;
        j[nlohmann::json::json_pointer(pointer)] = std::move(value);
        return j;
    };
    const struct {
        nlohmann::json json;
        const char* error;
    } cases[] = {
        {nlohmann::json::array(), "(file): must be an object"},
        {with("/version", 2), "version: must be 1"},
        {with("/seed", -1), "seed: must be a whole number"},
        {with("/level", 0), "level: must be a level number from 1"},
        {with("/screen", nlohmann::json::array({540})), "screen: must be [width, height]"},
        {with("/events/0/1", "drag"), "events[0]: must be a press or a release"},
        {with("/events/1/0", 1), "events[1]: frames must not go back in time"},
        {with("/events/2", 5), "events[2]: must be [frame,"},
        {with("/end/frames", 3), "end.frames: is before the last event"},
        {with("/end/coins", "many"), "end: must hold frames, coins, level, boarded and playing"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Replay::FromJson(c.json, error)) << c.error;
        // Searching backwards from position 0 can match only at the start, so the table may hold
        // just the opening of a message, as for events[2].
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
    }
}

}  // namespace
