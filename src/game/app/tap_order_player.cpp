/*
 * Plays a list of vehicle indices as real taps and reports how the level ended. For each index
 * Play steps the session until ReadyForTap agrees, taps, checks that the vehicle got a slot, then
 * steps on until Settled or the end of play. The first step that fails writes its reason and ends
 * the loop, and the level's outcome is judged only when no reason was written.
 */
#include "game/app/tap_order_player.h"

#include "engine/core/world.h"
#include "game/app/board_session.h"
#include "game/board/boarding_slot.h"
#include "game/board/game_controller.h"
#include "game/board/queue_controller.h"
#include "game/board/vehicle.h"
#include "game/ui/popup.h"
#include "game/ui/ui_manager.h"

#include <cstdio>

bool TapOrderPlayer::Settled(BoardSession& session) {
    GameController* game = session.Game();
    if (!game || game->IsBoarding())
        return false;
    // An assigned vehicle that is not ready is still on its way in, and a dispatched one is on its
    // way out.
    for (BoardingSlot* slot : game->BoardingSlots()) {
        Vehicle* v = slot->GetVehicle();
        if (v && (!slot->IsReady() || v->IsDispatched()))
            return false;
    }
    // A visible vehicle outside the slots that refuses taps also keeps the board unsettled.
    for (Vehicle* v : session.Vehicles())
        if (!v->GetBoardingSlot() && v->Transform().LocalScale().x > 0.0f && !v->Interactable())
            return false;
    return true;
}

bool TapOrderPlayer::ReadyForTap(BoardSession& session, const Vehicle* v) {
    // A player waits for a banner over the board (or the loading screen) to go, as its mask
    // takes every press meanwhile, and closes the rating prompt when it asks.
    UIManager* ui = session.UI();
    // This check acts as well as asks: polled by Play, it closes the prompt on one call and goes
    // on answering false until the view is gone.
    if (ui && ui->IsOpen(ui->RateView()) && ui->RateView()->IsAllowClick())
        ui->RateView()->OnClickHide(false);
    // The hard-level banner is asked for itself: a view closing beneath it clears the shown flag.
    // The rating prompt, too, is waited out while it shrinks away: its mask still takes presses.
    const bool covered =
        ui && (ui->IsShowPopup() || ui->IsOpen(ui->HardLevelView()) || ui->IsOpen(ui->RateView()));
    return v && v->Interactable() && v->Transform().LocalScale().x > 0.0f &&
           session.Game()->Interactable() && !covered && !session.LoadingShowing();
}

TapOrderPlayer::Result TapOrderPlayer::Play(BoardSession& session, const std::vector<int>& order,
                                            bool verbose, const Aim& aim) {
    Result out;
    const int64_t startFrame = session.World().Clock().frameCount;
    // The list is captured once, so an index in order means the same vehicle throughout the run.
    std::vector<engine::Handle<Vehicle>> vehicles;
    for (Vehicle* v : session.Vehicles())
        vehicles.emplace_back(v);

    for (size_t i = 0; i < order.size(); ++i) {
        const std::string tap =
            "tap " + std::to_string(i + 1) + " (vehicle " + std::to_string(order[i]) + ")";
        // A negative index, one past the end or a vehicle that no longer exists gives null and
        // ends the run as a failure.
        Vehicle* v = order[i] >= 0 && order[i] < static_cast<int>(vehicles.size())
                         ? vehicles[order[i]].Get()
                         : nullptr;
        if (!v) {
            out.failure = tap + ": no such vehicle on the board";
            break;
        }
        if (!session.RunUntil([&] { return ReadyForTap(session, v); }, 20.0)) {
            out.failure = tap + ": the vehicle never became tappable";
            break;
        }
        glm::vec2 at = session.TapPointOf(v);
        if (aim) {
            std::string why;
            if (!aim(i, v, at, why)) {
                out.failure = tap + ": " + why;
                break;
            }
        }
        const engine::World& world = session.World();
        // The far edges are outside: at a width of 720, x = 719 passes and 720 fails.
        if (at.x < 0 || at.y < 0 || at.x >= world.ScreenWidth() || at.y >= world.ScreenHeight()) {
            out.failure = tap + ": the vehicle is off the screen";
            break;
        }
        // A drag that starts and ends on the same point is a tap.
        session.Drag(at, at);
        if (!session.RunUntil([&] { return v->GetBoardingSlot() != nullptr; }, 0.5)) {
            out.failure = tap + ": the tap did not send the vehicle";
            break;
        }
        // The end of play also stops this wait, since a finished level need not settle.
        if (!session.RunUntil([&] { return !session.IsPlaying() || Settled(session); }, 120.0)) {
            out.failure = tap + ": the board never settled";
            break;
        }
        out.boardedAfter.push_back(session.PassengersBoarded());
        if (verbose)
            std::printf("    %s: boarded %d\n", tap.c_str(), session.PassengersBoarded());
        // Taps left over once play has ended are skipped, which is not a failure.
        if (!session.IsPlaying())
            break;
    }
    if (out.failure.empty()) {
        // The last vehicles may still be finishing, so play gets time to end before the passengers
        // left in the queue decide between won and lost.
        session.RunUntil([&] { return !session.IsPlaying(); }, 30.0);
        if (session.IsPlaying())
            out.failure = "the order ended and the level is still being played";
        else if (session.Queue()->PassengerCount() != 0)
            out.failure = "lost with " + std::to_string(session.Queue()->PassengerCount()) +
                          " passengers left";
        else
            out.won = true;
    }
    // Counted in stepped frames, not real time, and filled in for failed runs too.
    out.gameSeconds = (session.World().Clock().frameCount - startFrame) * BoardSession::kStep;
    return out;
}
