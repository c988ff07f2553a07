/*
 * Tracks one press and raises the button's events, testing interactability at the press and the
 * click but not at the release.
 */
#include "engine/ui/button.h"

#include "engine/ui/canvas_group.h"

namespace engine::ui {

bool Button::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::Resolve(GameObject()).interactable;
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable())
        return;
    pressed_ = true;
    onPointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData&) {
    // A refused press, or one cleared by OnDisable, gets no release event.
    if (!pressed_)
        return;
    pressed_ = false;
    onPointerUp.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

void Button::Click() {
    if (IsInteractable())
        onClick.Invoke();
}

}  // namespace engine::ui
