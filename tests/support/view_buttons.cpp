#include "support/view_buttons.h"

#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/board/board_session.h"
#include "game/ui/placeholder_view.h"

namespace {

bool Press(BoardSession& s, Popup* view, bool main) {
    auto* stand = dynamic_cast<PlaceholderView*>(view);
    if (!stand || !stand->IsOpen())
        return false;
    if (!s.RunUntil([stand] { return stand->IsAllowClick(); }, 2.0))
        return false;
    engine::ui::Button* button = main ? stand->MainButton() : stand->CloseButton();
    if (!button)
        return false;
    const glm::vec2 at = engine::ui::RectTransform::Of(button->GameObject())->ScreenRect().Center();
    s.Drag(at, at);
    return true;
}

}  // namespace

namespace ViewButtons {

bool PressMain(BoardSession& session, Popup* view) { return Press(session, view, true); }
bool PressClose(BoardSession& session, Popup* view) { return Press(session, view, false); }

}  // namespace ViewButtons
