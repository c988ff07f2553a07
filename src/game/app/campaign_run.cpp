/*
 * Plays the campaign headless: finds a winning tap order for each planned level, then drives one
 * board session through those orders and the views that follow. Play owns the run: it times the
 * solver from a probe board, swaps in the run's settings and stores, hands the session to a Runner
 * and puts the settings back at the end. The Runner works as a chain of steps that each wait for a
 * condition with a time limit, tap, and answer false at the first failure. All steps share the
 * Runner's outcome and current level. Orders must be complete before the run's session exists.
 */
#include "game/app/campaign_run.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "game/app/board_session.h"
#include "game/app/interface_taps.h"
#include "game/app/tap_order_player.h"
#include "game/board/boarding_slot.h"
#include "game/board/game_controller.h"
#include "game/board/level_loader.h"
#include "game/board/level_solver.h"
#include "game/board/passenger.h"
#include "game/board/queue_controller.h"
#include "game/board/vehicle.h"
#include "game/board/world_space_button.h"
#include "game/boosters/game_ui.h"
#include "game/boosters/tool_view.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"
#include "game/flow/game_manager.h"
#include "game/meta/home_controller.h"
#include "game/meta/lose_view.h"
#include "game/meta/reward_view.h"
#include "game/meta/win_view.h"
#include "game/services/consent_manager.h"
#include "game/services/event_store.h"
#include "game/services/service_backends.h"
#include "game/services/services_root.h"
#include "game/services/services_settings.h"
#include "game/services/test_ad_provider.h"
#include "game/ui/ui_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

namespace {

// The file is chosen through Utils::GetMapId, so the level number and the map number need not be
// equal. A map that cannot be loaded and a solve with an empty order both give nullopt, which Play
// turns into one failure text for the level.
std::optional<std::vector<int>> WinningOrder(int level, const LevelSolver::Timing& timing) {
    std::optional<LevelData> data = LevelLoader::Load("Levels/Level" + Utils::GetMapId(level));
    if (!data)
        return std::nullopt;
    LevelSolver::Result solved = LevelSolver::Solve(LevelSolver::Analyze(*data), timing);
    if (solved.order.empty())
        return std::nullopt;
    return solved.order;
}

// Carries out one run on a session it does not own. Its steps return bool, and a false one has
// already written out.failure, so callers only pass the false on. The plan and the session are
// held by reference and must outlive it.
class Runner {
  public:
    Runner(const CampaignRun::Plan& plan, BoardSession& session)
        : plan_(plan), s_(session), taps_(session) {}

    // Answers false in every case so that a step can end with "return Fail(...)". The current
    // level goes in front, as in "level 7: the win view never opened". A later call replaces the
    // text.
    bool Fail(const std::string& why) {
        out.failure = "level " + std::to_string(level_) + ": " + why;
        return false;
    }
    bool FailTap() { return Fail(taps_.Failure()); }
    void Say(const std::string& line) {
        if (plan_.verbose)
            std::printf("  level %d: %s\n", level_, line.c_str());
    }
    UIManager* UI() { return s_.UI(); }
    // Goes by the build index of the active scene; with no active scene the answer is false, so a
    // wait built on it simply goes on.
    bool AtHome() {
        const engine::Scene* scene = s_.World().Scenes().Active();
        return scene && scene->BuildIndex() == static_cast<int>(Configs::SCENE_INDEX::HOME);
    }

    // The first locked slot opened through its offer, taken by a video.
    bool UnlockSlot() {
        BoardingSlot* slot = nullptr;
        // Stops at the first match, so the order of BoardingSlots decides which slot is opened.
        for (BoardingSlot* candidate : s_.Game()->BoardingSlots())
            if (candidate->Islock()) {
                slot = candidate;
                break;
            }
        if (!slot || !slot->BtnUnlock())
            return Fail("no locked slot to open");
        // A player waits for any banner over the board to go first.
        if (!s_.RunUntil(
                [&] { return !UI()->IsShowPopup() && !UI()->IsOpen(UI()->HardLevelView()); }, 10.0))
            return Fail("the board never came free for the slot button");
        // The button stands in the world, not in the interface, so its position is turned into a
        // screen point first and tapped there like any spot on the board.
        const glm::vec2 at = s_.ScreenPointOf(slot->BtnUnlock()->Transform().Position());
        taps_.TapAt(at.x, at.y);
        // Looked at right after the tap with no wait: the offer has to be open by the time TapAt
        // returns, or the step fails.
        auto* offer = dynamic_cast<ToolView*>(UI()->ToolView());
        if (!offer || !offer->IsOpen())
            return Fail("the slot button opened no offer");
        if (!taps_.Tap(offer->BtnAds(), "slot offer: free by video"))
            return FailTap();
        if (!taps_.WatchVideo())
            return FailTap();
        ++out.videosWatched;
        // The end of the video alone is not taken as success; the slot itself must report that it
        // is unlocked within the limit.
        if (!s_.RunUntil([&] { return !slot->Islock(); }, 2.0))
            return Fail("the slot stayed locked after the video");
        Say("slot opened by its offer");
        return true;
    }

    // Takes the reward of the level just won. Order matters: the win view opens first, a gift box,
    // if one is due, lies over it and has to go, and only then can a claim button be tapped.
    bool ClaimWin() {
        auto* win = dynamic_cast<WinView*>(UI()->WinView());
        // The view is fetched again on each check, so one that is created or replaced during the
        // wait is still found, and win points at the open view afterwards.
        if (!s_.RunUntil(
                [&] { return (win = dynamic_cast<WinView*>(UI()->WinView())) && win->IsOpen(); },
                6.0))
            return Fail("the win view never opened");
        // Winning the last level of a box opens it over the win view.
        if (win->CurrentRewardData().LevelRange().y == level_) {
            // Reached only when the level is the upper end of the reward's range: with a range
            // ending at 10, winning level 10 comes here and winning level 9 goes straight to the
            // claim.
            RewardView* box = nullptr;
            if (!s_.RunUntil(
                    [&] {
                        // Being open is not enough: the box is tapped only once IsClickClose holds
                        // too.
                        return (box = dynamic_cast<RewardView*>(UI()->RewardView())) &&
                               box->IsOpen() && box->IsClickClose();
                    },
                    8.0))
                return Fail("the gift box never opened");
            if (!taps_.Tap(box->TapArea(), "gift box: tap to continue"))
                return FailTap();
            ++out.boxesOpened;
            Say("gift box taken");
        }
        // An empty doubleByVideo counts as "no level doubled"; testing it first keeps an empty
        // std::function from being called, which would throw.
        const bool doubled = plan_.doubleByVideo && plan_.doubleByVideo(level_);
        if (doubled) {
            if (!taps_.Tap(win->BtnClaimX2(), "win view: claim x2"))
                return FailTap();
            if (!taps_.WatchVideo())
                return FailTap();
            ++out.videosWatched;
        } else if (!taps_.Tap(win->BtnClaim(), "win view: claim")) {
            return FailTap();
        }
        Say(doubled ? "claimed twice the reward by video" : "claimed the reward");
        return true;
    }

    // After a win the game goes on to the next level or, at its moments, home: there the player
    // waits out the bus's drive and taps Play.
    bool ReachLevel() {
        // Used at the start of each level, the first included, where the gameplay scene is already
        // up and the wait ends at once or soon.
        GameManager* root = GameManager::Instance();
        if (!root)
            return Fail("the game root is missing");
        const bool arrived = s_.RunUntil(
            [&] {
                // While the scene is changing, neither the old board nor the home screen counts as
                // an arrival. The test for a Game object comes before its use because the home
                // screen may have none.
                return !root->IsChangingScene() &&
                       (AtHome() || (s_.Game() && s_.Game()->IsPlaying() && !s_.LoadingShowing()));
            },
            20.0);
        if (!arrived)
            return Fail("neither the level nor the home screen came");
        if (!AtHome())
            return true;
        HomeController* home = HomeController::Instance();
        // The bus's drive can block input while Play is already visible, so both conditions are
        // needed before the tap.
        if (!home ||
            !s_.RunUntil([&] { return home->IsPlayShown() && !home->IsInputBlocked(); }, 20.0))
            return Fail("the home screen never offered Play");
        if (!taps_.Tap(home->PlayButton(), "home: play", 10.0))
            return FailTap();
        ++out.homeVisits;
        Say("came home and tapped Play");
        return true;
    }

    // Plays the current level from arrival to the moment the save and the screen have both moved
    // on. The order must be the one solved for this level; its taps make no sense on another
    // board.
    bool PlayLevel(const std::vector<int>& order) {
        if (!ReachLevel())
            return false;
        if (!s_.WaitUntilReady(20.0))
            return Fail("the level never became ready");
        // Guards against playing an order on the wrong map: if the save and the loop counter
        // disagree, the run stops here and names the saved level.
        if (UserData::CurrentLevel() != level_)
            return Fail("the saved level is " + std::to_string(UserData::CurrentLevel()));
        // Done before the first tap of the order, so the whole order is played with the extra slot
        // open.
        if (level_ == plan_.unlockSlotAtLevel && !UnlockSlot())
            return false;
        TapOrderPlayer::Result played = TapOrderPlayer::Play(s_, order);
        if (!played.won)
            return Fail(played.failure);
        Say(fmt::format("won in {} taps, {:.1f} s", order.size(), played.gameSeconds));
        if (!ClaimWin())
            return false;
        ++out.levelsWon;
        // Waits for two things: after level 6 the save must say 7, and the win view must be gone.
        // Without the second, the next level's steps could begin under the old view.
        if (!s_.RunUntil(
                [&] {
                    return UserData::CurrentLevel() == level_ + 1 && !UI()->IsOpen(UI()->WinView());
                },
                12.0))
            return Fail("the next level never came");
        return true;
    }

    // Looked up afresh on each call instead of kept, since the scene, and the HUD with it, can be
    // replaced between steps. The result can be null.
    GameUI* Hud() { return s_.World().FindObjectOfType<GameUI>(); }
    // Counts the slots that are not locked, whether or not a car stands in them. The booster round
    // compares these counts before and after a continue and a retry.
    int Slots() {
        int open = 0;
        for (BoardingSlot* slot : s_.Game()->BoardingSlots())
            open += slot->Islock() ? 0 : 1;
        return open;
    }
    // Taps a booster button once the HUD is back (a use hides it for its effect).
    bool PressTool(int tool, const std::string& what) {
        GameUI* hud = Hud();
        if (!hud)
            return Fail("no level HUD");
        if (!s_.RunUntil([&] { return s_.Game()->Interactable() && !UI()->IsShowPopup(); }, 10.0))
            return Fail(what + ": the board never took input");
        if (!taps_.Tap(hud->ToolButton(tool), what))
            return FailTap();
        return true;
    }
    // Uses a booster once from its button. A player who owns none gets its offer instead and
    // takes it by video, which uses the booster at once: early in the campaign only the boxes'
    // boosters are in stock, so the other buttons open their offers.
    bool UseTool(int tool, const std::string& what) {
        // Read before the press, because using the booster changes the stock: with a stock of 1
        // the count may be 0 afterwards, which would look like a player who owned none.
        const bool owned = UserData::GetToolBoster(tool) > 0;
        if (!PressTool(tool, what))
            return false;
        if (owned)
            return true;
        ToolView* offer = WaitOffer(tool, what + " offer");
        if (!offer)
            return false;
        if (!taps_.Tap(offer->BtnAds(), what + " offer: free by video"))
            return FailTap();
        if (!taps_.WatchVideo())
            return FailTap();
        ++out.videosWatched;
        Say(what + ": none in stock, taken by video");
        return true;
    }
    // Waits for the end of the queue's sorting and for a settled board together; BoosterRound uses
    // it after the shuffle as well as after the sorts, so that stocks are read and the next
    // booster pressed on a quiet board.
    bool WaitSorted() {
        if (!s_.RunUntil([&] { return !s_.Queue()->IsSorting() && TapOrderPlayer::Settled(s_); },
                         20.0))
            return Fail("the queue never settled after the sort");
        return true;
    }
    // Taps lot vehicles in turn, as a player who does not look, until the level is lost.
    bool LoseLevel(const std::string& what) {
        // Cars whose tap led to no slot since the last success. They are held as handles rather
        // than raw pointers because a car may disappear while the list is kept.
        std::vector<engine::Handle<Vehicle>> blocked;
        // The bound of 200 keeps the loop finite if the board neither ends nor fills; the checks
        // after the loop then report that the level was never lost.
        for (int taps = 0; taps < 200 && s_.IsPlaying(); ++taps) {
            Vehicle* next = nullptr;
            if (!s_.RunUntil(
                    [&] {
                        // The level can end while a car is being looked for. The wait then
                        // succeeds with next still null, and the loop is left below instead of
                        // failing.
                        if (!s_.IsPlaying())
                            return true;
                        // The car whose passengers stand furthest back in the line (none
                        // at all is best): it fills a slot for long.
                        std::vector<Passenger*> line = s_.Queue()->WaitingPassengers();
                        // Gives the place in line of the first passenger of a colour, or the
                        // line's length if there is none. With colours 2, 2, 5 waiting, colour 2
                        // gives 0, colour 5 gives 2 and colour 7 gives 3, so a car of colour 7 is
                        // preferred.
                        auto wait = [&](int color) {
                            for (size_t i = 0; i < line.size(); ++i)
                                if (line[i] && line[i]->ColorId() == color)
                                    return static_cast<int>(i);
                            return static_cast<int>(line.size());
                        };
                        Vehicle* fallback = nullptr;
                        // Lower than any place in line, so the first car that is ready is taken
                        // even when its passengers are at the very front. The strict comparison
                        // below keeps the earlier car on a tie.
                        int best = -2;
                        for (Vehicle* v : s_.LotVehicles()) {
                            bool tried = false;
                            for (auto& b : blocked)
                                tried = tried || b.Get() == v;
                            if (tried || !TapOrderPlayer::ReadyForTap(s_, v))
                                continue;
                            if (wait(v->ColorId()) > best) {
                                best = wait(v->ColorId());
                                fallback = v;
                            }
                        }
                        next = fallback;
                        return next != nullptr;
                    },
                    20.0))
                return Fail(what + ": no car could be tapped");
            if (!next)
                break;
            Say(fmt::format("{}: a car of colour {} to a slot", what, next->ColorId()));
            s_.TapVehicle(next);
            // A car that gets a slot is assigned one within this short wait. Without one it is set
            // aside, so the next turn tries another car instead of tapping the same one again.
            if (!s_.RunUntil([&] { return next->GetBoardingSlot() != nullptr; }, 0.5)) {
                blocked.emplace_back(next);
                continue;
            }
            // A car has left its place in the lot, so those that could not get out before may be
            // able to now and are given another chance.
            blocked.clear();
            if (!s_.RunUntil([&] { return !s_.IsPlaying() || TapOrderPlayer::Settled(s_); }, 60.0))
                return Fail(what + ": the board never settled");
        }
        // Leaving play can mean a win as well as a loss. Still playing means the turns ran out; an
        // empty queue means all passengers were served, which is a win and no use here.
        if (s_.IsPlaying())
            return Fail(what + ": the level was never lost");
        if (s_.Queue()->PassengerCount() == 0)
            return Fail(what + ": the level was won instead");
        return true;
    }
    // Returns the open offer for the given tool, or null after recording the failure, so callers
    // need only return false. The caller does not own the view.
    ToolView* WaitOffer(int idTool, const std::string& what) {
        ToolView* offer = nullptr;
        if (!s_.RunUntil(
                [&] {
                    // One view serves the different offers, so its tool id is compared as well: an
                    // offer still showing another tool must not be tapped. The wait also covers
                    // the time until clicks are allowed.
                    offer = dynamic_cast<ToolView*>(UI()->ToolView());
                    return offer && offer->IsOpen() && offer->IsAllowClick() &&
                           offer->CurrentDataTool().IdTool == idTool;
                },
                5.0)) {
            Fail(what + ": the offer never opened");
            return nullptr;
        }
        return offer;
    }

    // Plays the level after the last planned one through the boosters, a paid continue, a second
    // loss and a retry. The steps build on each other: each leaves the board settled for the next,
    // and the results are written as they come, so a failed round keeps what it had learned.
    bool BoosterRound() {
        CampaignRun::Outcome::Boosters& b = out.boosters;
        b.level = level_;
        if (!s_.WaitUntilReady(20.0))
            return Fail("the level never became ready");
        if (!s_.RunUntil([&] { return !UI()->IsOpen(UI()->HardLevelView()); }, 6.0))
            return Fail("the hard-level banner stayed");
        for (int tool = 0; tool < 3; ++tool)
            b.stocksBefore[tool] = UserData::GetToolBoster(tool);
        // Each booster once, from its stock or, with none, from its offer.
        if (!UseTool(0, "shuffle") || !WaitSorted())
            return false;
        // Taken once the board has settled. If the shuffle came from an offer, the video paid for
        // it, so this figure need not be one below stocksBefore.
        b.stocksAfterUse[0] = UserData::GetToolBoster(0);
        if (!UseTool(1, "sort") || !WaitSorted())
            return false;
        b.stocksAfterUse[1] = UserData::GetToolBoster(1);
        if (!UseTool(2, "VIP slot"))
            return false;
        b.stocksAfterUse[2] = UserData::GetToolBoster(2);
        // Takes the first interactable car in lot order. No colour is considered, since the round
        // only has to show that the car gets to the VIP slot.
        Vehicle* pick = nullptr;
        for (Vehicle* v : s_.LotVehicles())
            if (!pick && v->Interactable())
                pick = v;
        if (!pick)
            return Fail("no car to send to the VIP slot");
        // The car can be gone before the wait is over; the handle is tested first in the condition
        // so that a destroyed car is not dereferenced.
        engine::Handle<Vehicle> picked(pick);
        s_.TapVehicle(pick);
        b.vipTeleported = s_.RunUntil(
            [&] {
                return picked && picked->GetBoardingSlot() == s_.Game()->VipSlot() &&
                       s_.Game()->Interactable();
            },
            6.0);
        if (!b.vipTeleported)
            return Fail("the picked car never reached the VIP slot");
        if (!s_.RunUntil([&] { return !s_.IsPlaying() || TapOrderPlayer::Settled(s_); }, 30.0))
            return Fail("the board never settled after the VIP car");
        Say("each booster used once");
        // The sort again, bought with coins now that its stock is out.
        int coins = UserData::Coin();
        if (!PressTool(1, "sort, none left"))
            return false;
        ToolView* offer = WaitOffer(1, "sort offer");
        if (!offer)
            return false;
        if (!taps_.Tap(offer->BtnCoin(), "sort offer: buy with coins"))
            return FailTap();
        // The price is measured from the purse, not read from the offer: 500 coins before and 380
        // after give 120. The count before was taken ahead of the button press.
        b.buyPrice = coins - UserData::Coin();
        if (!WaitSorted())
            return false;
        Say("a sort bought with coins");
        // Lost, continued with coins, lost again, the offer closed, the lose view's retry.
        if (!LoseLevel("first loss"))
            return false;
        // Counted after the loss and before the continue is paid, so that the slot the offer opens
        // is the only expected difference: 4 before must become 5.
        const int slotsBefore = Slots();
        if (!(offer = WaitOffer(4, "continue offer")))
            return false;
        // Read again, because the sort bought earlier has already lowered the purse and would
        // otherwise be counted in the continue price.
        coins = UserData::Coin();
        if (!taps_.Tap(offer->BtnCoin(), "continue offer: pay"))
            return FailTap();
        b.continuePrice = coins - UserData::Coin();
        b.continueRevived =
            s_.RunUntil([&] { return s_.IsPlaying(); }, 2.0) && Slots() == slotsBefore + 1;
        if (!b.continueRevived)
            return Fail("the continue offer did not bring the level back with one more slot");
        Say("continued with one more slot");
        if (!LoseLevel("second loss"))
            return false;
        // A continue offer is expected only while a locked slot is left to open. With every slot
        // open this step is left out and the lose view is awaited directly.
        if (Slots() < static_cast<int>(s_.Game()->BoardingSlots().size())) {
            if (!(offer = WaitOffer(4, "second continue offer")))
                return false;
            if (!taps_.Tap(offer->BtnClose(), "continue offer: close"))
                return FailTap();
        }
        auto* lose = dynamic_cast<LoseView*>(UI()->LoseView());
        b.loseViewAfterClose = s_.RunUntil(
            [&] { return (lose = dynamic_cast<LoseView*>(UI()->LoseView())) && lose->IsOpen(); },
            3.0);
        if (!b.loseViewAfterClose)
            return Fail("no lose view after the offer was closed");
        if (!taps_.Tap(lose->BtnRetry(), "lose view: retry"))
            return FailTap();
        // The wait comes first, and the rest is evaluated only if it succeeds, so the board
        // examined is a ready one. A true retry keeps the level number, has nothing boarding and
        // is back at the default number of open slots, without the one the continue added.
        b.retried = s_.WaitUntilReady(20.0) && UserData::CurrentLevel() == level_ &&
                    s_.Game()->ListBoarding().empty() &&
                    Slots() == GameController::DEF_UNLOCK_SLOTS;
        if (!b.retried)
            return Fail("the retry did not replay the level from its start");
        Say("lost to the lose view and retried");
        for (int tool = 0; tool < 3; ++tool)
            b.stocksAtEnd[tool] = UserData::GetToolBoster(tool);
        // Set only here, after every step has succeeded; Report prints the booster lines by this
        // flag.
        b.played = true;
        return true;
    }

    // Starts from level 1 whatever the save said before, then plays the planned levels in turn.
    // Needs at least plan.levels orders, with orders[0] belonging to level 1.
    bool Run(const std::vector<std::vector<int>>& orders) {
        // The board opens the way the game changes scenes, behind the loading screen; the
        // privacy question comes up once that screen has gone.
        UserData::SetCurrentLevel(1);
        GameManager* root = GameManager::Instance();
        if (!root)
            return Fail("the game root is missing");
        root->LoadScene(Configs::SCENE_INDEX::GAMEPLAY, false);
        if (!s_.RunUntil([&] { return !root->IsChangingScene() && !s_.LoadingShowing(); }, 20.0))
            return Fail("the gameplay scene did not load");
        // Has to be answered before the first level, since the question would otherwise stand over
        // the board when the taps begin.
        if (!taps_.AnswerConsent(20.0))
            return FailTap();
        for (level_ = 1; level_ <= plan_.levels; ++level_)
            if (!PlayLevel(orders[level_ - 1]))
                return false;
        // The loop leaves level_ one past the last planned level, so with 21 levels the booster
        // round runs on, and reports, level 22.
        if (plan_.boosterRound)
            return BoosterRound();
        return true;
    }

    // Public so that Play can fill in the final stocks and read the result; the steps write to it
    // as they go.
    CampaignRun::Outcome out;

  private:
    const CampaignRun::Plan& plan_;
    BoardSession& s_;
    InterfaceTaps taps_;
    int level_ = 1;
};

}  // namespace

namespace {

// Steps the game in real time until the sender has taken every stored event, or until the time
// is up; answers what is still unsent.
int64_t WaitUntilSent(BoardSession& session, double seconds) {
    auto& events = QuillfenSDK::ServiceBackends::Current().Events();
    // The steady clock does not jump when the system time is set, so the limit holds in real time
    // whatever the game's own clock does.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!events.Unsent(1).empty() && std::chrono::steady_clock::now() < until) {
        // The game is still stepped while waiting, so whatever runs on its frames goes on; the
        // short sleep leaves real time for sending and keeps the loop from spinning.
        session.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Unsent(1) above only asks whether anything is left; here the large limit gets the real
    // number for the failure text.
    return static_cast<int64_t>(events.Unsent(1000000).size());
}

}  // namespace

CampaignRun::Outcome CampaignRun::Play(const Plan& plan,
                                       const std::function<void(const Outcome&)>& played) {
    Outcome failed;
    // Every order first: the solver builds its layouts in worlds of its own.
    LevelSolver::Timing timing;
    {
        // Lives only in this block: it supplies the scene's timing for the solver and is gone
        // before the orders are worked out and the run's own session is made.
        BoardSession probe;
        if (!probe.LoadLevel(1)) {
            failed.failure = "level 1 did not load";
            return failed;
        }
        timing = LevelSolver::SceneTiming(*probe.Game(), *probe.Queue());
    }
    std::vector<std::vector<int>> orders;
    for (int level = 1; level <= plan.levels; ++level) {
        // Returning from here leaves nothing to undo, since the settings and the preference store
        // are not touched until all orders are known.
        std::optional<std::vector<int>> order = WinningOrder(level, timing);
        if (!order) {
            failed.failure = "level " + std::to_string(level) + ": no winning order found";
            return failed;
        }
        orders.push_back(std::move(*order));
    }

    // A video is always ready at once, as under --debug.
    QuillfenSDK::ServicesSettings settings = QuillfenSDK::ServicesSettings::Current();
    // An untouched copy of the settings, put back as current at the end so that the run's ad,
    // folder and event values do not stay in the process.
    const QuillfenSDK::ServicesSettings saved = settings;
    settings.adFill = 1.0;
    settings.adLoadMs = 0;
    const bool onDisk = !plan.dataDir.empty();
    if (onDisk) {
        settings.dataDir = plan.dataDir;
        // Must be current before the save is read below, as the check for an already played save
        // depends on it.
        engine::PreferenceStore::SetCurrent(
            engine::PreferenceStore::Open(plan.dataDir / "prefs.db"));
    }
    if (!plan.eventsEndpoint.empty())
        settings.eventsEndpoint = plan.eventsEndpoint;
    if (plan.eventsBatchSize > 0)
        settings.eventsBatchSize = plan.eventsBatchSize;
    QuillfenSDK::ServicesSettings::SetCurrent(settings);
    // This run's services are made from these settings, not an earlier run's.
    if (onDisk)
        QuillfenSDK::ServicesRoot::ResetForNewRun(true);
    Outcome out;
    {
        BoardSession::Options options;
        options.seed = plan.seed;
        options.freshStore = !onDisk;
        // With 21 levels a saved level of 22 counts as played, and the run then plays nothing. A
        // save at level 10 does not count, and Run begins again from level 1.
        const bool playedAlready = onDisk && UserData::CurrentLevel() > plan.levels;
        BoardSession session(options);
        if (plan.onSession)
            plan.onSession(session);
        QuillfenSDK::ServicesRoot::InstallInterface();
        Runner runner(plan, session);
        runner.out.playedAlready = playedAlready;
        // The short circuit skips Run for a save already played and still counts as success; its
        // coins, stocks and level are reported below all the same.
        runner.out.ok = playedAlready || runner.Run(orders);
        Outcome& o = runner.out;
        o.coins = UserData::Coin();
        o.tickets = UserData::Ticket();
        for (int tool = 0; tool < 3; ++tool)
            o.tools[tool] = UserData::GetToolBoster(tool);
        o.rewardBoxCount = UserData::RewardBoxCount();
        o.lastLevelReceiveReward = UserData::LastLevelReceiveReward();
        o.currentLevel = UserData::CurrentLevel();
        // Called before the wait for the sender, so unsent is still 0 here, and an outcome heard
        // as ok can yet turn into a failure.
        if (played)
            played(o);
        if (o.ok && plan.untilSentSeconds > 0) {
            o.unsent = WaitUntilSent(session, plan.untilSentSeconds);
            if (o.unsent > 0) {
                o.ok = false;
                o.failure = fmt::format("{} events still unsent after {} s", o.unsent,
                                        plan.untilSentSeconds);
            }
        }
        // Copied out before the block ends, because the runner and the session are destroyed
        // there; the resets below then happen with no session alive.
        out = o;
    }
    // The privacy question and the test video were this run's; the process goes on without.
    QuillfenSDK::ConsentManager::SetFormFactory(nullptr);
    QuillfenSDK::TestAdProvider::SetPlayerView(nullptr);
    QuillfenSDK::ServicesSettings::SetCurrent(saved);
    if (onDisk) {
        // The services are reset while the run's preference store is still the current one; only
        // then is that store given up.
        QuillfenSDK::ServicesRoot::ResetForNewRun(true);
        engine::PreferenceStore::SetCurrent(nullptr);
    }
    return out;
}

// Turns an outcome into plain lines. A failed run gets its reason first and still lists the
// figures it reached; the booster lines appear only for a round completed to its end.
std::string CampaignRun::Report(const Outcome& o) {
    std::string text;
    if (!o.ok)
        text += "failed " + o.failure + "\n";
    text += fmt::format(
        "levels_won {}\ncoins {}\ntickets {}\ntool_shuffle {}\ntool_sort {}\ntool_vip_slot {}\n"
        "RewardBoxCount {}\nLastLevelReceiveReward {}\nCurrentLevel {}\nboxes_opened {}\n"
        "videos_watched {}\nhome_visits {}\n",
        o.levelsWon, o.coins, o.tickets, o.tools[0], o.tools[1], o.tools[2], o.rewardBoxCount,
        o.lastLevelReceiveReward, o.currentLevel, o.boxesOpened, o.videosWatched, o.homeVisits);
    if (o.boosters.played)
        text += fmt::format(
            "booster_round_level {}\nbought_booster_price {}\ncontinue_price {}\n"
            "lose_view_retried {}\n",
            o.boosters.level, o.boosters.buyPrice, o.boosters.continuePrice,
            o.boosters.retried ? 1 : 0);
    return text;
}
