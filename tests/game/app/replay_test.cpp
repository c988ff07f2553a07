/*
 * Plays a board session with a recorder on its world, then checks that the recorded presses and
 * releases, fed to a fresh session with the same seed and level, reach an equal ReplayEnd.
 * RecordFirstLevel supplies the run that most of the tests start from, and they replay it whole,
 * cut it short or spoil one field of its JSON. The sessions must not overlap, so each recording
 * session is gone before a replay begins.
 */
#include "game/app/replay.h"

#include "game/app/board_session.h"
#include "game/app/tap_order_player.h"
#include "game/board/game_controller.h"
#include "game/board/level_loader.h"
#include "game/board/level_solver.h"
#include "game/board/queue_controller.h"
#include "game/board/vehicle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// Records a session on the first level: the spotlighted car, a tap on the car that is blocked
// (it bumps into the one in front), then the rest, and on past the win sequence.
Replay RecordFirstLevel(uint64_t seed) {
    BoardSession::Options options;
    options.seed = seed;
    BoardSession session(options);
    // Attached before the level loads, so every tap below is among its events.
    ReplayRecorder recorder(session.World());
    EXPECT_TRUE(session.LoadLevel(1));
    std::vector<Vehicle*> cars = session.Vehicles();
    EXPECT_EQ(cars.size(), 3u);
    // The result of the wait is dropped: if the limit of 30 runs out, the run goes on and only the
    // later checks can show it.
    auto settle = [&] { session.RunUntil([&] { return TapOrderPlayer::Settled(session); }, 30); };
    session.TapVehicle(cars[0]);
    settle();
    session.TapVehicle(cars[2]);  // blocked by car 1: a crash, nothing else
    // This tap parks nothing, so the run steps a fixed second for the bump instead of waiting for
    // a car to arrive.
    session.StepSeconds(1.0);
    EXPECT_EQ(cars[2]->GetBoardingSlot(), nullptr);
    session.TapVehicle(cars[1]);
    settle();
    session.TapVehicle(cars[2]);
    session.RunUntil([&] { return !session.IsPlaying(); }, 30);
    session.StepSeconds(3.0);

    Replay replay;
    replay.seed = seed;
    replay.level = 1;
    // The events and the end are taken while the session is still alive, since both it and the
    // recorder go when this function returns.
    replay.events = recorder.Events();
    replay.end = ReplayEnd::Of(session);
    return replay;
}

TEST(ReplayTest, ARecordedSessionReplaysToTheSameEnd) {
    Replay replay = RecordFirstLevel(42);
    ASSERT_EQ(replay.events.size(), 8u);  // four taps, each a press and a release
    EXPECT_FALSE(replay.end.playing);
    // The three cars seat 12 passengers and each pays one coin. The level in the end is 2, not the
    // 1 that was played, because the win has moved the player on.
    EXPECT_EQ(replay.end.coins, 12);
    EXPECT_EQ(replay.end.boarded, 12);
    EXPECT_EQ(replay.end.level, 2);

    EXPECT_EQ(ReplayPlayer::Play(replay), replay.end);
    // Through the file form too.
    std::string error;
    std::optional<Replay> read = Replay::FromJson(replay.ToJson(), error);
    ASSERT_TRUE(read) << error;
    // Compared apart from the end, so a fault in the JSON form shows up as differing events and
    // not just as a different outcome.
    EXPECT_EQ(read->events, replay.events);
    EXPECT_EQ(ReplayPlayer::Play(*read), replay.end);
}

TEST(ReplayTest, ATapLeftOutChangesTheEnd) {
    Replay replay = RecordFirstLevel(42);
    // A tap is two events, so 8 become 6 and cars[2] is never sent off after its bump. Its
    // passengers stay in the queue, which keeps the level playing with fewer than 12 boarded.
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
        // The solver works on the level data loaded above, but takes its timing from the live game
        // and queue, so the session must have loaded the same level first.
        LevelSolver::Result solved =
            LevelSolver::Solve(LevelSolver::Analyze(*level),
                               LevelSolver::SceneTiming(*session.Game(), *session.Queue()));
        ASSERT_TRUE(solved.won);
        ASSERT_TRUE(TapOrderPlayer::Play(session, solved.order).won);
        session.StepSeconds(3.0);
        replay.events = recorder.Events();
        replay.end = ReplayEnd::Of(session);
    }
    // Boarded passengers and coins both equal the layout's passenger count, at one coin each.
    EXPECT_EQ(replay.end.boarded, level->PassengerCount());
    EXPECT_EQ(replay.end.coins, level->PassengerCount());
    // Runs after the block above has closed, so the recording session no longer exists.
    EXPECT_EQ(ReplayPlayer::Play(replay), replay.end);
}

TEST(ReplayTest, MalformedReplaysNameTheField) {
    const nlohmann::json good = RecordFirstLevel(1).ToJson();
    auto with = [&](const std::string& pointer, nlohmann::json value) {
        // Each case starts from a fresh copy of the good replay and changes one place, so the
        // error can only come from that place. The pointer "/events/0/2" means the first event's
        // third entry, its x.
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
        // Bounds: each number is checked before it is narrowed or played.
        {with("/level", 4294967297ll), "level: must be a level number from 1 to 2147483647"},
        {with("/seed", 18446744073709551616.0), "seed: must be a whole number from 0 to"},
        {with("/end/frames", 9460800000000ll), "end.frames: must be from 0 to 216000"},
        {with("/end/level", 4294967297ll), "end.level: must be a level number from 1"},
        {with("/end/coins", 18446744073709551615ull), "end.coins: must be from 0 to 2147483647"},
        {with("/end/boarded", -1), "end.boarded: must be from 0"},
        {with("/screen", nlohmann::json::array({540, 4294967297ll})), "screen: must be [width"},
        {with("/events/0/0", -5), "events[0]: frame must be from 0 to 216000"},
        {with("/events/0/2", -1.0), "events[0]: the point must be on the 540x960 screen"},
        {with("/events/0/3", 1e300), "events[0]: the point must be on the"},
        {with("/events/0/3", "x"), "events[0]: must be [frame"},
    };
    // The large values catch a check made too late: 4294967297 is 2^32 + 1, which cut to 32 bits
    // would become 1 and pass as a level, and 18446744073709551616.0 is 2^64, one past the largest
    // 64-bit seed.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Replay::FromJson(c.json, error)) << c.error;
        // rfind with position 0 matches only at the start, so a row may give just the beginning of
        // the message, but it must begin with the field's name.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
    }
}

TEST(ReplayTest, AFileWithANumberTooLargeIsRefusedWithOneLine) {
    // The process id keeps test processes running at the same time from sharing one file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("tollberry-replay-" + std::to_string(::getpid()) + ".json");
    std::string text = RecordFirstLevel(1).ToJson().dump();
    // The key with its quotes and colon is 8 characters long and dump() puts no space after it, so
    // this replaces the first digit of the coins. 12 becomes 1e400,"x":2, which is still
    // well-formed JSON, so only the size of the number can be refused.
    text.replace(text.find("\"coins\":") + 8, 1, "1e400,\"x\":");
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadFile reads it.
    std::ofstream(file) << text;
    std::string error;
    EXPECT_FALSE(Replay::LoadFile(file, error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    std::filesystem::remove(file);
}

}  // namespace
