#pragma once
// Removes its object a while after it appears: emoji above a vehicle or passenger, short
// effects. The board spawns them and forgets them.
#include "engine/object/component.h"

class TimedDestroy : public engine::Behaviour {
  public:
    explicit TimedDestroy(double seconds = 1.5) : _seconds(seconds) {}
    double Seconds() const { return _seconds; }

  protected:
    void Update() override;

  private:
    double _seconds;
    double _age = 0.0;
};
