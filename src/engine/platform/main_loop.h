#pragma once
// Runs the game's frames. A desktop window loops here until the game stops; in a browser the
// page owns the loop and calls one frame per display refresh, so Run hands the frame to it and
// never returns (whatever the frame uses must live on the heap, not on the caller's stack).
#include <functional>

namespace engine {

class MainLoop {
  public:
    // Makes one frame; false once the game is to stop.
    using Frame = std::function<bool()>;
    // Runs once after the last frame (tear-down that must not outlive the loop).
    using Finish = std::function<void()>;

    static void Run(Frame frame, Finish finish);
    // Waits out the rest of a frame that took `spent` seconds of the `target` it may take; a
    // browser paces frames itself, so there this waits for nothing.
    static void Pace(double spent, double target);
};

}  // namespace engine
