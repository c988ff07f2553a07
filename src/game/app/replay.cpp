/*
 * Records pointer edges by frame, stores them as JSON with the seed, level, screen and end state,
 * and plays them back in a new session. Reading checks each field before it reaches a Replay, and
 * playback leans on those checks: events in frame order and none after the end frame. Recorder and
 * player must agree on frame numbers, since an edge delivered one frame off can change the
 * outcome. Whether a replay held is judged by comparing the end state returned with the stored
 * one.
 */
#include "game/app/replay.h"

#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/resource/json_reader.h"
#include "game/app/board_session.h"
#include "game/core/user_data.h"

#include <fmt/format.h>

#include <limits>

using nlohmann::json;

// --- end state --------------------------------------------------------------------------------

ReplayEnd ReplayEnd::Of(BoardSession& session) {
    ReplayEnd end;
    end.frames = session.World().Clock().frameCount;
    end.coins = session.Coins();
    // Read from the user data that is current at this moment, not from the session, so the state
    // has to be taken while the session's save is still in use.
    end.level = UserData::CurrentLevel();
    end.boarded = session.PassengersBoarded();
    end.playing = session.IsPlaying();
    return end;
}

std::string ReplayEnd::Describe() const {
    return fmt::format("frame {}, {} coins, level {}, {} passengers boarded, {}", frames, coins,
                       level, boarded, playing ? "still playing" : "play over");
}

// --- file form ----------------------------------------------------------------------------------

json Replay::ToJson() const {
    json list = json::array();
    for (const ReplayEvent& e : events)
        list.push_back({e.frame, e.press ? "press" : "release", e.at.x, e.at.y});
    return {{"version", VERSION},
            {"seed", seed},
            {"level", level},
            {"screen", {screenWidth, screenHeight}},
            {"events", list},
            {"end",
             {{"frames", end.frames},
              {"coins", end.coins},
              {"level", end.level},
              {"boarded", end.boarded},
              {"playing", end.playing}}}};
}

namespace {

// A whole number in [min, max], or empty. Checked before it is narrowed: read as a 32-bit int,
// 4294967297 would quietly become level 1.
std::optional<int64_t> WholeIn(const json& v, int64_t min, int64_t max) {
    // True for signed and unsigned whole numbers; a fraction is refused even when it is written
    // 5.0.
    if (!v.is_number_integer())
        return std::nullopt;
    // Tested as unsigned first, because a value past the signed range would wrap:
    // 18446744073709551615 would come out as -1. The cast of max relies on callers never passing a
    // negative one.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(max))
        return std::nullopt;
    const int64_t i = v.get<int64_t>();
    if (i < min || i > max)
        return std::nullopt;
    return i;
}

std::string Range(int64_t min, int64_t max) {
    return "from " + std::to_string(min) + " to " + std::to_string(max);
}

}  // namespace

std::optional<Replay> Replay::FromJson(const json& j, std::string& error) {
    return engine::JsonReader::Guard([&] { return Read(j, error); }, error);
}

std::optional<Replay> Replay::Read(const json& j, std::string& error) {
    // Returns nullopt, which converts to the empty result, so reading stops at the first problem
    // and error names just that one.
    auto fail = [&](const std::string& field, const std::string& problem) {
        error = field + ": " + problem;
        return std::nullopt;
    };
    if (!j.is_object())
        return fail("(file)", "must be an object");
    // Looking up an absent key with [] on a const object is undefined, so contains has to come
    // first, here and for the fields below.
    if (!j.contains("version") || j["version"] != VERSION)
        return fail("version", "must be " + std::to_string(VERSION));
    Replay r;
    // Seeds are 64-bit; a bigger number is read by the parser as a fraction, not a whole number.
    if (!j.contains("seed") || !j["seed"].is_number_unsigned())
        return fail("seed", "must be a whole number from 0 to 18446744073709551615");
    // The parser keeps whole numbers without a minus sign as unsigned, so the type test has
    // already turned away negatives and fractions.
    r.seed = j["seed"].get<uint64_t>();
    // An absent level reads as null, which WholeIn refuses, so a missing and a malformed level
    // share one message.
    auto level = WholeIn(j.value("level", json()), 1, MAX_LEVEL);
    if (!level)
        return fail("level", "must be a level number " + Range(1, MAX_LEVEL));
    r.level = static_cast<int>(*level);
    // value returns a temporary here; binding it to a const reference keeps it alive to the end of
    // the function.
    const json& screen = j.value("screen", json());
    std::optional<int64_t> width, height;
    if (screen.is_array() && screen.size() == 2) {
        width = WholeIn(screen[0], MIN_SCREEN, MAX_SCREEN);
        height = WholeIn(screen[1], MIN_SCREEN, MAX_SCREEN);
    }
    if (!width || !height)
        return fail("screen",
                    "must be [width, height] in pixels, each " + Range(MIN_SCREEN, MAX_SCREEN));
    r.screenWidth = static_cast<int>(*width);
    r.screenHeight = static_cast<int>(*height);
    if (!j.contains("events") || !j["events"].is_array())
        return fail("events", "must be an array");
    // Room for one press and one release in each of the 216000 allowed frames, which makes 432000
    // events.
    if (j["events"].size() > MAX_EVENTS)
        return fail("events", "holds " + std::to_string(j["events"].size()) +
                                  " taps, more than the " + std::to_string(MAX_EVENTS) +
                                  " allowed");
    // The frame of the latest accepted event. Equal frames are fine, as a press and its release
    // may share one: 12, 12, 15 passes and 12, 11 is refused. Play moves through the list with a
    // single forward index, so an event out of order would block those behind it.
    int64_t last = 0;
    for (size_t i = 0; i < j["events"].size(); ++i) {
        const json& e = j["events"][i];
        const std::string field = "events[" + std::to_string(i) + "]";
        if (!e.is_array() || e.size() != 4 || !e[0].is_number_integer() || !e[1].is_string() ||
            !e[2].is_number() || !e[3].is_number())
            return fail(field, "must be [frame, \"press\" or \"release\", x, y]");
        ReplayEvent ev;
        auto frame = WholeIn(e[0], 0, MAX_FRAMES);
        if (!frame)
            return fail(field, "frame must be " + Range(0, MAX_FRAMES));
        ev.frame = *frame;
        if (ev.frame < last)
            return fail(field, "frames must not go back in time");
        last = ev.frame;
        const std::string kind = e[1].get<std::string>();
        if (kind != "press" && kind != "release")
            return fail(field, "must be a press or a release");
        ev.press = kind == "press";
        // Compared as doubles, before narrowing to float could round a point just outside onto the
        // edge.
        const double x = e[2].get<double>(), y = e[3].get<double>();
        // On the recorded screen; the edges themselves are still on it.
        if (!(x >= 0 && x <= r.screenWidth && y >= 0 && y <= r.screenHeight))
            return fail(field, "the point must be on the " + std::to_string(r.screenWidth) + "x" +
                                   std::to_string(r.screenHeight) + " screen");
        ev.at = {static_cast<float>(x), static_cast<float>(y)};
        r.events.push_back(ev);
    }
    const json& end = j.value("end", json());
    // Presence and type come first, so the range checks that follow can index the fields directly
    // and name the exact one at fault.
    if (!end.is_object() || !end.contains("frames") || !end["frames"].is_number_integer() ||
        !end.contains("coins") || !end["coins"].is_number_integer() || !end.contains("level") ||
        !end["level"].is_number_integer() || !end.contains("boarded") ||
        !end["boarded"].is_number_integer() || !end.contains("playing") ||
        !end["playing"].is_boolean())
        return fail("end", "must hold frames, coins, level, boarded and playing");
    auto frames = WholeIn(end["frames"], 0, MAX_FRAMES);
    if (!frames)
        return fail("end.frames", "must be " + Range(0, MAX_FRAMES) + " (an hour at 60 Hz)");
    constexpr int64_t kMaxInt = std::numeric_limits<int>::max();
    auto coins = WholeIn(end["coins"], 0, kMaxInt);
    if (!coins)
        return fail("end.coins", "must be " + Range(0, kMaxInt));
    auto endLevel = WholeIn(end["level"], 1, MAX_LEVEL);
    if (!endLevel)
        return fail("end.level", "must be a level number " + Range(1, MAX_LEVEL));
    auto boarded = WholeIn(end["boarded"], 0, kMaxInt);
    if (!boarded)
        return fail("end.boarded", "must be " + Range(0, kMaxInt));
    // The casts lose nothing, since the upper bounds checked above fit an int.
    r.end.frames = *frames;
    r.end.coins = static_cast<int>(*coins);
    r.end.level = static_cast<int>(*endLevel);
    r.end.boarded = static_cast<int>(*boarded);
    r.end.playing = end["playing"].get<bool>();
    // Play stops at the end frame, so a later event would never be delivered. An event in the end
    // frame itself is allowed, and without events last is still 0.
    if (r.end.frames < last)
        return fail("end.frames", "is before the last event");
    return r;
}

std::optional<Replay> Replay::LoadFile(const std::filesystem::path& file, std::string& error) {
    // The size limit is passed to the reader, apart from the limit on event count in Read.
    std::optional<json> j = engine::JsonReader::ReadFile(file, error, MAX_FILE_BYTES);
    if (!j)
        return std::nullopt;
    return FromJson(*j, error);
}

// --- recording
// ------------------------------------------------------------------------------------

ReplayRecorder::ReplayRecorder(engine::World& world) : world_(world) {
    // The hook captures this, which is why the class cannot be copied and has to remove the hook
    // when it is destroyed.
    hook_ = world_.AddFrameHook(engine::FramePhase::BeforeUpdate, [this] {
        // Play compares this number with the clock's count plus one, taken just before Step.
        // Moving the hook to a phase where the count differs would shift the replayed edges.
        const int64_t frame = world_.Clock().frameCount;
        const glm::vec2 at = engine::Input::PointerPosition();
        // A frame may carry both edges; the press came first.
        if (engine::Input::PointerDown())
            events_.push_back({frame, true, at});
        // Both edges of one frame get the same position, the pointer's place when the hook runs.
        if (engine::Input::PointerUp())
            events_.push_back({frame, false, at});
    });
}

// Uses the world, so the world must outlive the recorder.
ReplayRecorder::~ReplayRecorder() { world_.RemoveFrameHook(hook_); }

// --- playing
// ----------------------------------------------------------------------------------------

ReplayEnd ReplayPlayer::Play(const Replay& replay) {
    BoardSession::Options options;
    options.seed = replay.seed;
    options.screenWidth = replay.screenWidth;
    options.screenHeight = replay.screenHeight;
    BoardSession session(options);
    session.LoadLevel(replay.level);
    engine::World& world = session.World();
    size_t next = 0;
    // Edges recorded before this point (there are none while a level loads) are skipped.
    while (next < replay.events.size() && replay.events[next].frame <= world.Clock().frameCount)
        ++next;
    while (world.Clock().frameCount < replay.end.frames) {
        // The number the coming Step will carry. If loading leaves the count at 3 and the end is
        // frame 100, the frames stepped are 4 to 100.
        const int64_t frame = world.Clock().frameCount + 1;
        // Starts the new frame's input before its edges go in; both must precede Step, so that the
        // update sees the edges in the frame they were recorded in.
        engine::Input::BeginFrame();
        // Edges sharing a frame are delivered in list order, so a press goes in ahead of its
        // release.
        for (; next < replay.events.size() && replay.events[next].frame == frame; ++next) {
            const ReplayEvent& e = replay.events[next];
            if (e.press)
                engine::Input::Press(e.at);
            else
                engine::Input::Release(e.at);
        }
        // The step length is fixed: with another one the same frame numbers would stand for
        // different game times and the end state could differ.
        world.Step(BoardSession::kStep);
    }
    return ReplayEnd::Of(session);
}
