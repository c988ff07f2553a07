/*
 * Forwards each call to whichever World is current at that moment and keeps no state of its own,
 * so a World must exist before any of these is called.
 */
#include "engine/core/time.h"

#include "engine/core/world.h"

namespace engine {

double Time::DeltaTime() { return World::Current().Clock().deltaTime; }
double Time::UnscaledDeltaTime() { return World::Current().Clock().unscaledDeltaTime; }
double Time::Now() { return World::Current().Clock().time; }
double Time::UnscaledNow() { return World::Current().Clock().unscaledTime; }
double Time::TimeScale() { return World::Current().Clock().timeScale; }
void Time::SetTimeScale(double scale) { World::Current().SetTimeScale(scale); }
int64_t Time::FrameCount() { return World::Current().Clock().frameCount; }

}  // namespace engine
