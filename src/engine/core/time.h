#pragma once
// Frame timing. Game time is kept in doubles: summing float frame times lets waits slip a frame.
#include <cstdint>

namespace engine {

struct FrameTime {
    double deltaTime = 0.0;          // scaled by timeScale
    double unscaledDeltaTime = 0.0;  // what the clock said
    double time = 0.0;               // scaled time since the world started
    double unscaledTime = 0.0;
    double timeScale = 1.0;
    int64_t frameCount = 0;
};

// Reads the current world's clock, so gameplay code can write Time::DeltaTime().
class Time {
  public:
    static double DeltaTime();
    static double UnscaledDeltaTime();
    static double Now();
    static double UnscaledNow();
    static double TimeScale();
    static void SetTimeScale(double scale);
    static int64_t FrameCount();
};

// While one lives, what runs is the follow-on of a timed wait (or an interface tween) that ended
// `seconds` of real time before this frame's clock, between two frames. The waits and
// interface tweens it starts count from that end rather than from the frame that noticed it,
// so a chain of them keeps its total length instead of each link rounding up to a frame.
// Nests; the one it replaced comes back when it goes.
class CarriedTime {
  public:
    explicit CarriedTime(double seconds);
    ~CarriedTime();
    CarriedTime(const CarriedTime&) = delete;
    CarriedTime& operator=(const CarriedTime&) = delete;

    // How late the ending was, kept between no earlier than the last frame and now.
    static double Lateness(double late, const FrameTime& clock);

  private:
    double saved_;
};

}  // namespace engine
