#include "game/ui/view_templates.h"

#include "game/boosters/claim_tool_view.h"
#include "game/boosters/hard_level_view.h"
#include "game/boosters/tool_view.h"
#include "game/meta/daily_reward_view.h"
#include "game/meta/lose_view.h"
#include "game/meta/lucky_wheel_view.h"
#include "game/meta/rank_view.h"
#include "game/meta/rate_view.h"
#include "game/meta/reward_view.h"
#include "game/meta/shop_view.h"
#include "game/meta/win_view.h"
#include "game/ui/internet_view.h"
#include "game/ui/setting_view.h"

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
    // Every view the manager opens, by its path.
    Register(WinView::PATH, [] { return WinView::Build(); });
    Register(LoseView::PATH, [] { return LoseView::Build(); });
    Register(ToolView::PATH, [] { return ToolView::Build(); });
    Register(RateView::PATH, [] { return RateView::Build(); });
    Register(ClaimToolView::PATH, [] { return ClaimToolView::Build(); });
    Register(SettingView::TEMPLATE, [] { return SettingView::Build(); });
    Register(InternetView::PATH, [] { return InternetView::Build(); });
    Register(RewardView::PATH, [] { return RewardView::Build(); });
    Register(ShopView::PATH, [] { return ShopView::Build(false); });
    Register(RankView::PATH, [] { return RankView::Build(); });
    Register(DailyRewardView::PATH, [] { return DailyRewardView::Build(); });
    Register(LuckyWheelView::PATH, [] { return LuckyWheelView::Build(); });
    Register(HardLevelView::PATH, [] { return HardLevelView::Build(); });
}
