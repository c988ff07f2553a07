#include "support/view_buttons.h"

#include "engine/ui/button.h"
#include "game/app/board_session.h"
#include "game/app/interface_taps.h"
#include "game/boosters/tool_view.h"
#include "game/flow/internet_view.h"
#include "game/meta/lose_view.h"
#include "game/meta/rate_view.h"
#include "game/meta/reward_view.h"
#include "game/meta/shop_view.h"
#include "game/meta/win_view.h"
#include "game/services/meta_services.h"

#include <string>

namespace {

// Through the game's own player taps: the button pressable, then the tap at its centre.
bool Tap(BoardSession& s, engine::ui::Button* button, double wait = 2.0) {
    return InterfaceTaps(s).Tap(button, "view button", wait);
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
            return Tap(s, offer->BtnClose());
        // The offer's main way is the video, watched to the end.
        MetaServices::SetRewarded([](std::function<void(bool)> done) { done(true); });
        const bool tapped = Tap(s, offer->BtnAds());
        MetaServices::SetRewarded(nullptr);
        return tapped;
    }
    if (auto* internet = dynamic_cast<InternetView*>(view))
        return main && Tap(s, internet->RetryButton());
    // The win view's main way is the plain claim; the lose view's, the retry; the gift box's,
    // the tap to go on once it has opened.
    if (auto* win = dynamic_cast<WinView*>(view))
        return main && Tap(s, win->BtnClaim(), 8.0);
    if (auto* lose = dynamic_cast<LoseView*>(view))
        return Tap(s, main ? lose->BtnRetry() : lose->BtnHome());
    if (auto* box = dynamic_cast<RewardView*>(view)) {
        if (!main || !s.RunUntil([box] { return box->IsClickClose(); }, 6.0))
            return false;
        return Tap(s, box->TapArea());
    }
    // The shop's way on is its back button; the rating prompt's is the store.
    if (dynamic_cast<ShopView*>(view))
        return Tap(s, Named(view, "BtnBack"));
    if (dynamic_cast<RateView*>(view))
        return Tap(s, Named(view, main ? "BtnRate" : "BtnLater"));
    return false;
}

}  // namespace

namespace ViewButtons {

bool PressMain(BoardSession& session, Popup* view) { return Press(session, view, true); }
bool PressClose(BoardSession& session, Popup* view) { return Press(session, view, false); }

}  // namespace ViewButtons
