#include "game/flow/no_internet.h"

#include "engine/core/log.h"
#include "engine/platform/network_reachability.h"
#include "game/core/user_data.h"
#include "game/flow/game_manager.h"
#include "game/ui/ui_manager.h"

bool NoInternet::CheckInternetConnection() { return engine::NetworkReachability::IsReachable(); }

void NoInternet::Update() {
    // Every frame: the cheap answers first (a device with a network stops at the second).
    GameManager* root = GameManager::Instance();
    if (!root || !root->Require_connection())
        return;
    if (CheckInternetConnection())
        return;
    UIManager* ui = UIManager::Instance();
    if (!ui)
        return;
    // A new scene closes every view: the view it closed is no longer up, and the watch opens
    // it again over the new scene.
    if (_isCheckShowNoInternet && !ui->IsOpen(ui->InternetView()))
        _isCheckShowNoInternet = false;
    if (_isCheckShowNoInternet)
        return;
    if (UserData::CurrentLevel() < root->RequireConnectLevel())
        return;
    ui->ShowInternetView();
    _isCheckShowNoInternet = true;
    engine::Log::Info("No connection: the no-connection view is up on level {}",
                      UserData::CurrentLevel());
}
