/*
 * Captures pointer presses and releases per frame, stores them as JSON, and plays them back on a
 * fresh session. The recorder gathers events through a frame hook while a world runs; a Replay
 * carries them together with the seed, level, screen size and the end state. Reading a replay
 * checks its shape and order before anything is played, because the player walks the events once,
 * front to back. Playing steps a new session up to the recorded last frame and returns its end
 * state, which a caller can compare with the stored one.
 */
#include "game/board/replay.h"

#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "game/board/board_session.h"
#include "game/core/user_data.h"

#include <fmt/format.h>

using nlohmann::json;

// --- end state --------------------------------------------------------------------------------

ReplayEnd ReplayEnd::Of(BoardSession& session) {
    // The level comes from the user data rather than from the session, so it is whatever level is
    // current there at the moment of the call.
    ReplayEnd end;
    end.frames = session.World().Clock().frameCount;
    end.coins = session.Coins();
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
    // Events become four-element arrays such as [12, "press", 540.0, 960.0]. FromJson reads them
    // by position, so a change of order here must be matched there.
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

// Stops at the first problem: error then names the field, as in "events[3]: ...", and the result
// is empty. On success error is left as it was.
std::optional<Replay> Replay::FromJson(const json& j, std::string& error) {
    auto fail = [&](const std::string& field, const std::string& problem) {
        error = field + ": " + problem;
        return std::nullopt;
    };
    if (!j.is_object())
        return fail("(file)", "must be an object");
    if (!j.contains("version") || j["version"] != VERSION)
        return fail("version", "must be " + std::to_string(VERSION));
    Replay r;
    if (!j.contains("seed") || !j["seed"].is_number_unsigned())
        return fail("seed", "must be a whole number");
    r.seed = j["seed"].get<uint64_t>();
    if (!j.contains("level") || !j["level"].is_number_integer() || j["level"].get<int>() < 1)
        return fail("level", "must be a level number from 1");
    r.level = j["level"].get<int>();
    // A missing key yields a null value, which then fails the array test, so absent and malformed
    // screens share one message.
    const json& screen = j.value("screen", json());
    if (!screen.is_array() || screen.size() != 2 || !screen[0].is_number_integer() ||
        !screen[1].is_number_integer() || screen[0].get<int>() <= 0 || screen[1].get<int>() <= 0)
        return fail("screen", "must be [width, height] in pixels");
    r.screenWidth = screen[0].get<int>();
    r.screenHeight = screen[1].get<int>();
    if (!j.contains("events") || !j["events"].is_array())
        return fail("events", "must be an array");
    // Starting at 0 also rejects negative frames. Equal frames pass, since a press and its release
    // may share one: 12, 12, 15 is accepted, while 12, 11 fails at events[1].
    int64_t last = 0;
    for (size_t i = 0; i < j["events"].size(); ++i) {
        const json& e = j["events"][i];
        const std::string field = "events[" + std::to_string(i) + "]";
        if (!e.is_array() || e.size() != 4 || !e[0].is_number_integer() || !e[1].is_string() ||
            !e[2].is_number() || !e[3].is_number())
            return fail(field, "must be [frame, \"press\" or \"release\", x, y]");
        ReplayEvent ev;
        ev.frame = e[0].get<int64_t>();
        if (ev.frame < last)
            return fail(field, "frames must not go back in time");
        last = ev.frame;
        const std::string kind = e[1].get<std::string>();
        if (kind != "press" && kind != "release")
            return fail(field, "must be a press or a release");
        ev.press = kind == "press";
        ev.at = {e[2].get<float>(), e[3].get<float>()};
        r.events.push_back(ev);
    }
    const json& end = j.value("end", json());
    if (!end.is_object() || !end.contains("frames") || !end["frames"].is_number_integer() ||
        !end.contains("coins") || !end["coins"].is_number_integer() || !end.contains("level") ||
        !end["level"].is_number_integer() || !end.contains("boarded") ||
        !end["boarded"].is_number_integer() || !end.contains("playing") ||
        !end["playing"].is_boolean())
        return fail("end", "must hold frames, coins, level, boarded and playing");
    r.end.frames = end["frames"].get<int64_t>();
    r.end.coins = end["coins"].get<int>();
    r.end.level = end["level"].get<int>();
    r.end.boarded = end["boarded"].get<int>();
    r.end.playing = end["playing"].get<bool>();
    // Playback stops at the end frame, so an event after it would never be fed in.
    if (r.end.frames < last)
        return fail("end.frames", "is before the last event");
    return r;
}

// --- recording
// ------------------------------------------------------------------------------------

ReplayRecorder::ReplayRecorder(engine::World& world) : world_(world) {
    // The hook captures this, so it must not outlive the recorder; the destructor removes it,
    // which in turn needs the world to be still alive then.
    hook_ = world_.AddFrameHook(engine::FramePhase::BeforeUpdate, [this] {
        const int64_t frame = world_.Clock().frameCount;
        const glm::vec2 at = engine::Input::PointerPosition();
        // A frame may carry both edges; the press came first.
        if (engine::Input::PointerDown())
            events_.push_back({frame, true, at});
        if (engine::Input::PointerUp())
            events_.push_back({frame, false, at});
    });
}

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
    // Index of the next event to feed. It only moves forward, which is why the events must be
    // sorted by frame.
    size_t next = 0;
    // Edges recorded before this point (there are none while a level loads) are skipped.
    while (next < replay.events.size() && replay.events[next].frame <= world.Clock().frameCount)
        ++next;
    while (world.Clock().frameCount < replay.end.frames) {
        // The step below is taken to produce this frame, so its events go in first. With the clock
        // at 3, events of frame 4 are fed and then the world steps.
        const int64_t frame = world.Clock().frameCount + 1;
        engine::Input::BeginFrame();
        // Events of one frame are fed in list order, keeping a press ahead of its release. An
        // event on the end frame itself is still played.
        for (; next < replay.events.size() && replay.events[next].frame == frame; ++next) {
            const ReplayEvent& e = replay.events[next];
            if (e.press)
                engine::Input::Press(e.at);
            else
                engine::Input::Release(e.at);
        }
        world.Step(BoardSession::kStep);
    }
    return ReplayEnd::Of(session);
}
