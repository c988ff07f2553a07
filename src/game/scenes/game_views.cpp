/*
 * Pairs the path of each view with a function that builds it, and passes the whole pairing routine
 * to ViewTemplates as a function pointer, so the same list can be registered again later.
 */
#include "game/scenes/game_views.h"

#include "game/boosters/claim_tool_view.h"
#include "game/boosters/hard_level_view.h"
#include "game/boosters/tool_view.h"
#include "game/flow/internet_view.h"
#include "game/meta/daily_reward_view.h"
#include "game/meta/lose_view.h"
#include "game/meta/lucky_wheel_view.h"
#include "game/meta/rank_view.h"
#include "game/meta/rate_view.h"
#include "game/meta/reward_view.h"
#include "game/meta/shop_view.h"
#include "game/meta/win_view.h"
#include "game/ui/setting_view.h"
#include "game/ui/view_templates.h"

namespace {
void RegisterAll() {
    using V = ViewTemplates;
    V::Register(WinView::PATH, [] { return WinView::Build(); });
    V::Register(LoseView::PATH, [] { return LoseView::Build(); });
    V::Register(ToolView::PATH, [] { return ToolView::Build(); });
    V::Register(RateView::PATH, [] { return RateView::Build(); });
    V::Register(ClaimToolView::PATH, [] { return ClaimToolView::Build(); });
    V::Register(SettingView::TEMPLATE, [] { return SettingView::Build(); });
    V::Register(InternetView::PATH, [] { return InternetView::Build(); });
    V::Register(RewardView::PATH, [] { return RewardView::Build(); });
    // The false sets this shop apart from the home screen's page, which calls Build(true) directly
    // and bypasses this entry.
    V::Register(ShopView::PATH, [] { return ShopView::Build(false); });
    V::Register(RankView::PATH, [] { return RankView::Build(); });
    // The home scene builds its daily reward and lucky wheel pages through these two paths, so
    // they must be registered before it is built.
    V::Register(DailyRewardView::PATH, [] { return DailyRewardView::Build(); });
    V::Register(LuckyWheelView::PATH, [] { return LuckyWheelView::Build(); });
    V::Register(HardLevelView::PATH, [] { return HardLevelView::Build(); });
}
}  // namespace

void GameViews::Install() {
    // Lasts for the whole run, so a second call returns before reaching SetGameViews.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    ViewTemplates::SetGameViews(&RegisterAll);
}
