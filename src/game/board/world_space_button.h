#pragma once
// Turns a press on a scene object (its collider, found by a ray from the main camera) into a
// click. A press through an interface element does nothing.
#include "engine/object/component.h"

#include <functional>
#include <vector>

class WorldSpaceButton : public engine::Behaviour {
  public:
    using Callback = std::function<void(WorldSpaceButton*)>;

    // Wired in the scene: each gets this button (an unlock button passes itself to its slot).
    void AddOnClick(Callback callback) { _onClick.push_back(std::move(callback)); }
    // A press on the object: runs `_onClick` unless the pointer is over the interface.
    void OnPointerDown();
    // Runs `_onClick` without any check.
    void Click();

  protected:
    // Looks for a primary press whose camera ray first meets this object's collider.
    void Update() override;

  private:
    std::vector<Callback> _onClick;
};
