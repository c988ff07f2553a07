#include "engine/platform/main_loop.h"

#include <emscripten.h>

#include <memory>

namespace engine {

namespace {

struct Loop {
    MainLoop::Frame frame;
    MainLoop::Finish finish;
};

void Step(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->frame())
        return;
    emscripten_cancel_main_loop();
    loop->finish();
    delete loop;
}

}  // namespace

void MainLoop::Run(Frame frame, Finish finish) {
    // 0 frames a second: the browser's own refresh (requestAnimationFrame), which also stops
    // while the page is hidden. Simulating an infinite loop keeps the caller from going on as
    // if the game had ended.
    emscripten_set_main_loop_arg(Step, new Loop{std::move(frame), std::move(finish)}, 0, 1);
}

void MainLoop::Pace(double, double) {}

}  // namespace engine
