#pragma once
// The tap tutorial: a pointer placed on the vehicle to send, with an optional full-screen mask
// and explanatory content. While masked, the target's body is drawn by the highlight camera
// above the mask. Driven only through GameController::HighlightTarget.
#include "engine/object/component.h"
#include "engine/object/handle.h"

namespace engine {
class GameObject;
}
class Vehicle;

class Tutorial : public engine::Behaviour {
  public:
    // Shows the tutorial on target (hidden when target is nullptr); the mask and content only
    // when isMasked, which also spotlights the target.
    void ShowTutorialTarget(Vehicle* target, bool isMasked);

    engine::GameObject* Mask() const { return _mask.Get(); }
    engine::GameObject* Content() const { return _content.Get(); }

    // Scene authoring.
    void SetMask(engine::GameObject* mask) { _mask = mask; }
    void SetContent(engine::GameObject* content) { _content = content; }

  private:
    engine::Handle<engine::GameObject> _mask;
    engine::Handle<engine::GameObject> _content;
};
