#include "game/board/tutorial.h"

#include "engine/object/game_object.h"
#include "game/board/vehicle.h"

void Tutorial::ShowTutorialTarget(Vehicle* target, bool isMasked) {
    GameObject()->SetActive(target != nullptr);
    if (!target)
        return;
    Transform().SetPosition(target->Transform().Position());
    if (_mask)
        _mask->SetActive(isMasked);
    if (_content)
        _content->SetActive(isMasked);
    // The colour line belongs to the moment the first car has parked: once, and only after the
    // masked step (a level whose tutorial starts unmasked has nothing to follow up).
    const bool showNote = !isMasked && _spotlightShown && !_noteShown;
    if (_note) {
        _note->SetActive(showNote);
        // The line is wider than a car: centred on the middle of the board (the cameras look at
        // x = 0) rather than on a car near an edge, so it never runs off the screen.
        glm::vec3 at = _note->Transform().Position();
        _note->Transform().SetPosition(glm::vec3(0.0f, at.y, at.z));
    }
    _noteShown = _noteShown || showNote;
    _spotlightShown = _spotlightShown || isMasked;
    if (isMasked)
        target->ToggleHighlight(true);
}
