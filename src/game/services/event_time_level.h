#pragma once
// Play time of levels 2 and 3, in steps of 0.2 tens of seconds every 2 s of game time; sent as
// one event at the win when it reaches 40 s.
#include "engine/object/component.h"
#include "engine/routine/routine.h"

#include <string>

class EventTimeLevel : public engine::Behaviour {
  public:
    // Starts timing the current level from zero.
    void InitTime();
    // Stops timing and sends name with "time" (seconds, to the nearest ten) when >= 40.
    void PushAnalyticsEvent(const std::string& name);

    float TimeEndLevel() const { return timeEndLevel; }

  private:
    engine::Routine Count();

    float timeEndLevel = 0.0f;
    engine::RoutineHandle _timeCount;
};
