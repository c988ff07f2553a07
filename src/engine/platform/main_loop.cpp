/*
 * Repeats the frame until it returns false, then finishes; Pace sleeps in whole milliseconds (6.7
 * becomes 6).
 */
#include "engine/platform/main_loop.h"

#include <SDL.h>

namespace engine {

void MainLoop::Run(Frame frame, Finish finish) {
    while (frame()) {
    }
    finish();
}

void MainLoop::Pace(double spent, double target) {
    if (spent < target)
        SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
}

}  // namespace engine
