#include "support/view_buttons.h"

#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/board/board_session.h"
#include "game/boosters/tool_view.h"
#include "game/meta/meta_services.h"
#include "game/meta/rate_view.h"
#include "game/meta/shop_view.h"
#include "game/ui/placeholder_view.h"

#include <string>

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

engine::ui::Button* Named(Popup* view, const std::string& name) {
    for (engine::ui::Button* button :
         view->GameObject()->GetComponentsInChildren<engine::ui::Button>())
        if (button->GameObject()->Name() == name)
            return button;
    return nullptr;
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
    // The shop's way on is its back button; the rating prompt's is the store.
    if (dynamic_cast<ShopView*>(view))
        return Tap(s, view, Named(view, "BtnBack"));
    if (dynamic_cast<RateView*>(view))
        return Tap(s, view, Named(view, main ? "BtnRate" : "BtnLater"));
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
