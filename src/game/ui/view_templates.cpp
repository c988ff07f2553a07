#include "game/ui/view_templates.h"

#include "game/boosters/claim_tool_view.h"
#include "game/boosters/hard_level_view.h"
#include "game/boosters/tool_view.h"
#include "game/meta/daily_reward_view.h"
#include "game/meta/lucky_wheel_view.h"
#include "game/meta/rank_view.h"
#include "game/meta/rate_view.h"
#include "game/meta/shop_view.h"
#include "game/ui/placeholder_view.h"
#include "game/ui/setting_view.h"
#include "game/ui/ui_style.h"
#include "game/ui/ui_texts.h"

namespace {

void Stand(const char* path, const char* name, int title, int body, int button, unsigned ribbon,
           bool withClose, bool isPause = false) {
    PlaceholderView::Look look;
    look.viewName = name;
    look.title = title;
    look.body = body;
    look.button = button;
    look.ribbon = ribbon;
    look.withClose = withClose;
    look.isPause = isPause;
    ViewTemplates::Register(path, [look] { return PlaceholderView::Build(look); });
}

}  // namespace

ViewTemplates::Registry& ViewTemplates::Views() {
    static Registry registry;
    static bool filled = false;
    if (!filled) {
        filled = true;
        RegisterGameViews();
    }
    return registry;
}

void ViewTemplates::Register(const std::string& path, Registry::Builder builder) {
    Views().Register(path, std::move(builder));
}

void ViewTemplates::RegisterGameViews() {
    using namespace UiTexts;
    using UiStyle::kRibbonBlue, UiStyle::kRibbonOrange;
    // Stand-ins until each real view lands; a real view replaces its line here.
    Stand("Popups/WinView", "WinView", kWinTitle, kNone, kWinButton, kRibbonOrange, false);
    Stand("Popups/LoseView", "LoseView", kLoseTitle, kLoseBody, kLoseButton, kRibbonBlue, false);
    Register(ToolView::PATH, [] { return ToolView::Build(); });
    Register(RateView::PATH, [] { return RateView::Build(); });
    Register(ClaimToolView::PATH, [] { return ClaimToolView::Build(); });
    Register(SettingView::TEMPLATE, [] { return SettingView::Build(); });
    Stand("Popups/InternetView", "InternetView", kInternetTitle, kInternetBody, kInternetButton,
          kRibbonBlue, false);
    Stand("Popups/RewardView", "RewardView", kRewardTitle, kNone, kRewardButton, kRibbonOrange,
          false);
    Register(ShopView::PATH, [] { return ShopView::Build(false); });
    Register(RankView::PATH, [] { return RankView::Build(); });
    Register(DailyRewardView::PATH, [] { return DailyRewardView::Build(); });
    Register(LuckyWheelView::PATH, [] { return LuckyWheelView::Build(); });
    Register(HardLevelView::PATH, [] { return HardLevelView::Build(); });
}
