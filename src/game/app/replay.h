#pragma once
// Deterministic replays of a headless board. A replay holds the session's seed, the level it
// started, the screen, every pointer press and release with the frame it fell in, and the state
// the session ended in (frames, coins, level, passengers boarded). Playing it builds a fresh
// session with the same seed and level, steps the same fixed 60 Hz frames with the same pointer
// edges, and must end in the same state.
//
// Only sessions stepped at the fixed rate replay exactly; a windowed game with varying frame
// times would need its frame times recorded too.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class BoardSession;
namespace engine {
class World;
}

struct ReplayEvent {
    int64_t frame = 0;  // the world's frame count in the frame the edge fell in
    bool press = true;  // press or release
    glm::vec2 at{0.0f};

    bool operator==(const ReplayEvent&) const = default;
};

struct ReplayEnd {
    int64_t frames = 0;
    int coins = 0;
    int level = 0;  // the stored current level (it rises once a win sequence ends)
    int boarded = 0;
    bool playing = false;

    bool operator==(const ReplayEnd&) const = default;
    std::string Describe() const;
    static ReplayEnd Of(BoardSession& session);
};

struct Replay {
    static constexpr int VERSION = 1;
    // What a replay may hold: an hour of 60 Hz frames, a screen the game can open, a level the
    // save can hold, and a file no bigger than an hour of taps in every frame needs.
    static constexpr int64_t MAX_FRAMES = 60 * 60 * 60;
    static constexpr int64_t MAX_LEVEL = 2147483647;
    static constexpr int64_t MIN_SCREEN = 64;
    static constexpr int64_t MAX_SCREEN = 8192;
    static constexpr size_t MAX_EVENTS = 2 * MAX_FRAMES;
    static constexpr size_t MAX_FILE_BYTES = 32u << 20;

    uint64_t seed = 0;
    int level = 1;
    int screenWidth = 540;
    int screenHeight = 960;
    std::vector<ReplayEvent> events;
    ReplayEnd end;

    nlohmann::json ToJson() const;
    // Empty with error set to "<field>: <problem>" when the text is not a replay.
    static std::optional<Replay> FromJson(const nlohmann::json& json, std::string& error);
    // Reads and checks a replay file; empty with error set to one line when it cannot be used.
    static std::optional<Replay> LoadFile(const std::filesystem::path& file, std::string& error);

  private:
    static std::optional<Replay> Read(const nlohmann::json& json, std::string& error);
};

// Watches the pointer of a world and notes every press and release, frame by frame.
class ReplayRecorder {
  public:
    explicit ReplayRecorder(engine::World& world);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    const std::vector<ReplayEvent>& Events() const { return events_; }

  private:
    engine::World& world_;
    int hook_ = 0;
    std::vector<ReplayEvent> events_;
};

class ReplayPlayer {
  public:
    // Plays replay in a fresh session and answers the state it ends in. No other session may be
    // alive meanwhile (the board's managers are found per world).
    static ReplayEnd Play(const Replay& replay);
};
