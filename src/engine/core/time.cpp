#include "engine/core/time.h"

#include "engine/core/world.h"

#include <algorithm>

namespace engine {

double Time::DeltaTime() { return World::Current().Clock().deltaTime; }
double Time::UnscaledDeltaTime() { return World::Current().Clock().unscaledDeltaTime; }
double Time::Now() { return World::Current().Clock().time; }
double Time::UnscaledNow() { return World::Current().Clock().unscaledTime; }
double Time::TimeScale() { return World::Current().Clock().timeScale; }
void Time::SetTimeScale(double scale) { World::Current().SetTimeScale(scale); }
int64_t Time::FrameCount() { return World::Current().Clock().frameCount; }

CarriedTime::CarriedTime(double seconds) : saved_(World::Current().carriedSeconds_) {
    World::Current().carriedSeconds_ = seconds;
}

CarriedTime::~CarriedTime() { World::Current().carriedSeconds_ = saved_; }

double CarriedTime::Lateness(double late, const FrameTime& clock) {
    // An end cannot have come before the last frame: a longer lateness is a clock that stood
    // (a time scale of zero) or jumped, and carries no more than the frame.
    return std::clamp(late, 0.0, clock.unscaledDeltaTime);
}

}  // namespace engine
