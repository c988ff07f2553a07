#pragma once
// Owns every running routine of a world and resumes them once per frame.
#include "engine/routine/routine.h"

#include <memory>
#include <vector>

namespace engine {

class RoutineScheduler {
  public:
    RoutineScheduler();
    ~RoutineScheduler();

    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(Behaviour* owner);
    size_t RunningCount() const { return routines_.size(); }

    // One pass: resumes every routine whose wait is over.
    void Tick();

  private:
    void Resume(const std::shared_ptr<RoutineState>& s);
    void Finish(RoutineState& s);
    bool Ready(const RoutineState& s) const;

    std::vector<std::shared_ptr<RoutineState>> routines_;
    int hookId_ = 0;
};

}  // namespace engine
