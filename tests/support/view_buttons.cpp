#include "support/view_buttons.h"

#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/board/board_session.h"
#include "game/boosters/tool_view.h"
#include "game/meta/meta_services.h"
#include "game/ui/internet_view.h"
#include "game/ui/placeholder_view.h"

namespace {

bool Tap(BoardSession& s, Popup* view, engine::ui::Button* button) {
    if (!s.RunUntil([view] { return view->IsAllowClick(); }, 2.0))
        return false;
    if (!button || !button->GameObject()->ActiveInHierarchy())
        return false;
    const glm::vec2 at = engine::ui::RectTransform::Of(button->GameObject())->ScreenRect().Center();
    s.Drag(at, at);
    return true;
}

bool Press(BoardSession& s, Popup* view, bool main) {
    if (!view || !view->IsOpen())
        return false;
    if (auto* offer = dynamic_cast<ToolView*>(view)) {
        if (!main)
            return Tap(s, view, offer->BtnClose());
        // The offer's main way is the video, watched to the end.
        MetaServices::SetRewarded([](std::function<void(bool)> done) { done(true); });
        const bool tapped = Tap(s, view, offer->BtnAds());
        MetaServices::SetRewarded(nullptr);
        return tapped;
    }
    if (auto* internet = dynamic_cast<InternetView*>(view))
        return main && Tap(s, view, internet->RetryButton());
    auto* stand = dynamic_cast<PlaceholderView*>(view);
    if (!stand)
        return false;
    return Tap(s, view, main ? stand->MainButton() : stand->CloseButton());
}

}  // namespace

namespace ViewButtons {

bool PressMain(BoardSession& session, Popup* view) { return Press(session, view, true); }
bool PressClose(BoardSession& session, Popup* view) { return Press(session, view, false); }

}  // namespace ViewButtons
