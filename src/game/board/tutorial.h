#pragma once
// The tap tutorial: a pointer placed on the vehicle to send, with an optional full-screen mask
// and explanatory content (the arrow and the line "tap a car"). While masked, the target's body
// is drawn by the highlight camera above the mask. The first time the pointer shows without the
// mask (the first car has parked and passengers board it) a second line explains the colours;
// it goes with the next tap. Driven only through GameController::HighlightTarget.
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
    engine::GameObject* Note() const { return _note.Get(); }

    // Scene authoring.
    void SetMask(engine::GameObject* mask) { _mask = mask; }
    void SetContent(engine::GameObject* content) { _content = content; }
    // The line shown once, with the first unmasked pointer.
    void SetNote(engine::GameObject* note) { _note = note; }

  private:
    engine::Handle<engine::GameObject> _mask;
    engine::Handle<engine::GameObject> _content;
    engine::Handle<engine::GameObject> _note;
    bool _spotlightShown = false;
    bool _noteShown = false;
};
