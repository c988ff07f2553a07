#include "game/board/tutorial.h"

#include "engine/object/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/board/vehicle.h"
#include "game/ui/board_canvas.h"

void Tutorial::ShowTutorialTarget(Vehicle* target, bool isMasked) {
    // What the board canvas pins over the board (the unlock buttons' faces) is drawn above the
    // 3D mask: it is dimmed by the mask's own darkness while the mask shows.
    if (BoardCanvas* canvas = BoardCanvas::Instance()) {
        float maskAlpha = 0.0f;
        if (_mask)
            if (auto* mesh = _mask->GetComponent<engine::MeshRenderer>(); mesh && mesh->Material())
                maskAlpha = mesh->Material()->color.a;
        canvas->SetMasked(target != nullptr && isMasked, maskAlpha);
    }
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
