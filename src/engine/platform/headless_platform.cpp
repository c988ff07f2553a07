/*
 * Plays queued pointer and application events back to the game and records what the game asks for.
 * PumpEvents delivers the queued batch to Input or the current world, empties the queue, then
 * brings the world's screen size in line with size_.
 */
#include "engine/platform/headless_platform.h"

#include "engine/core/world.h"
#include "engine/platform/input.h"

#include <algorithm>

namespace engine {

HeadlessPlatform::HeadlessPlatform(glm::ivec2 drawableSize) : size_(drawableSize) {}

bool HeadlessPlatform::PumpEvents() {
    // Same contract as the windowed platform: last frame's edges end here, then this
    // frame's events arrive.
    Input::BeginFrame();
    for (const QueuedEvent& e : queued_) {
        switch (e.kind) {
            case QueuedEvent::Press: Input::Press(e.position); break;
            case QueuedEvent::Release: Input::Release(e.position); break;
            case QueuedEvent::Move: Input::Move(e.position); break;
            case QueuedEvent::Focus:
                // Without a current world the event is dropped, not kept for a later one.
                if (World::HasCurrent())
                    World::Current().NotifyApplicationFocus(e.on);
                break;
            case QueuedEvent::Pause:
                if (World::HasCurrent())
                    World::Current().NotifyApplicationPause(e.on);
                break;
        }
    }
    queued_.clear();
    if (World::HasCurrent()) {
        World& world = World::Current();
        if (world.ScreenWidth() != size_.x || world.ScreenHeight() != size_.y)
            world.SetScreenSize(size_.x, size_.y);
    }
    // The quitting frame still gets its events; nothing clears quit_, so later calls return false
    // too.
    return !quit_;
}

bool HeadlessPlatform::OpenUrl(const std::string& url) {
    openedUrls_.push_back(url);
    return true;
}

bool HeadlessPlatform::Vibrate(int milliseconds) {
    if (!hasHaptics_)
        return false;
    vibrations_.push_back(std::max(0, milliseconds));
    return true;
}

// Zero or negative steps are ignored, so the clock never runs backwards.
void HeadlessPlatform::Advance(double seconds) {
    if (seconds > 0)
        now_ += seconds;
}

}  // namespace engine
