/*
 * Finds the first frame of a launch on which the player can act and logs it once. AfterFrame asks
 * ReadyForPlayer on every call until the answer is yes, then sets done_ so that later calls return
 * at once. The check keeps no state of its own: it reads the current managers and the active scene
 * afresh each time.
 */
#include "game/app/startup_trace.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/device_info.h"
#include "game/board/game_controller.h"
#include "game/board/level_controller.h"
#include "game/board/vehicle.h"
#include "game/core/configs.h"
#include "game/core/loading.h"
#include "game/flow/game_manager.h"
#include "game/ui/ui_manager.h"

bool StartupTrace::ReadyForPlayer() {
    GameManager* root = GameManager::Instance();
    Loading* loading = root ? root->GetLoading() : nullptr;
    if (loading && loading->IsShowing())
        return false;
    if (UIManager* ui = UIManager::Instance(); ui && ui->IsShowPopup())
        return false;
    const engine::Scene* scene = engine::World::Current().ActiveScene();
    if (!scene)
        return false;
    if (scene->BuildIndex() == static_cast<int>(Configs::SCENE_INDEX::HOME))
        return true;
    if (scene->BuildIndex() != static_cast<int>(Configs::SCENE_INDEX::GAMEPLAY))
        return false;
    GameController* game = GameController::Instance();
    if (!game || !game->IsPlaying() || !game->Interactable() || !game->CurrentLevel())
        return false;
    // One vehicle is enough: outside the slots, accepting taps and not scaled down to nothing. A
    // board with none left to tap does not count as ready.
    for (Vehicle* v : game->CurrentLevel()->ListVehicle())
        if (!v->GetBoardingSlot() && v->Interactable() && v->Transform().LocalScale().x > 0.0f)
            return true;
    return false;
}

void StartupTrace::AfterFrame(int frame) {
    if (done_ || !ReadyForPlayer())
        return;
    done_ = true;
    const double now = engine::DeviceInfo::SecondsSinceProcessStart();
    GameManager* root = GameManager::Instance();
    // A negative value means no closing time is known, and is logged as -1 ms. With now at 2.5 and
    // closed at 2.1, the message gives 2500 ms and 400 ms.
    const double closed = root && root->GetLoading() ? root->GetLoading()->FirstHideAt() : -1.0;
    const engine::Scene* scene = engine::World::Current().ActiveScene();
    const bool home = scene && scene->BuildIndex() == static_cast<int>(Configs::SCENE_INDEX::HOME);
    engine::Log::Info(
        "Start-up: the {} takes a tap from frame {}, {:.0f} ms after the process started ({:.0f} "
        "ms after the loading screen closed)",
        home ? "home screen" : "board", frame, now * 1000.0,
        closed >= 0.0 ? (now - closed) * 1000.0 : -1.0);
}
