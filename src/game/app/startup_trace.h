#pragma once
// Watches a launch until the first frame on which the player can act: the board takes a tap
// (a level in play, a vehicle accepting taps, nothing covering it) or the home screen does (the
// home scene up with nothing covering it). Logs that moment once, counted from the process's
// own start, beside the moment the loading screen closed, so start-up can be measured from
// outside (bench/cold_start_bench.sh).
#include <cstdint>

class StartupTrace {
  public:
    // After each frame of the window loop; logs once.
    void AfterFrame(int frame);
    bool Done() const { return done_; }
    // Whether the player can act now (what AfterFrame waits for).
    static bool ReadyForPlayer();

  private:
    bool done_ = false;
};
