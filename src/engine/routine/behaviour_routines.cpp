// Behaviour's routine calls live with the scheduler so the object layer does not depend on it.
#include "engine/core/world.h"
#include "engine/object/component.h"
#include "engine/routine/routine_scheduler.h"

namespace engine {

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return World::Current().Get<RoutineScheduler>().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    if (auto* s = World::Current().Find<RoutineScheduler>())
        s->Stop(handle);
}

void Behaviour::StopAllRoutines() {
    if (!World::HasCurrent())
        return;
    if (auto* s = World::Current().Find<RoutineScheduler>())
        s->StopAll(this);
}

}  // namespace engine
