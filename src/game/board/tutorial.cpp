/*
 * Shows or hides the pointer according to its target; a masked target is highlighted here, and
 * Vehicle::GetBoardingPath ends the highlight as it drives off.
 */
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
    if (isMasked)
        target->ToggleHighlight(true);
}
