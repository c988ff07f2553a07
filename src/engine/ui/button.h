#pragma once
// A pressable element. Needs a raycast target graphic on its object or below it to be hit.
//
// onPointerDown fires at the press, onPointerUp when that press ends (wherever the pointer is,
// or when a drag of a scrolling list behind takes the press over), onClick when press and
// release both happen over the button. The button acts only while it is interactable: its own
// flag and every canvas group above it; a press it took is always given its release, so a
// press animation can settle.
#include "engine/object/component.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Button : public Behaviour,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
  public:
    UiEvent<> onClick;
    UiEvent<> onPointerDown;
    UiEvent<> onPointerUp;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // Its own flag, its canvas groups, and active and enabled.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

    // Raises onClick as a tap would (when interactable); for tests and keyboard shortcuts.
    void Click();

  protected:
    void OnDisable() override { pressed_ = false; }

  private:
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine::ui
