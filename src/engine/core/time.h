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

}  // namespace engine
