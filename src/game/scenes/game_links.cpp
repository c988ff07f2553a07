/*
 * Fills a table of callbacks and hands it to ShellLinks; the board and home callbacks look up
 * their controller at each call, so none holds a pointer to a controller from a scene that has
 * closed.
 */
#include "game/scenes/game_links.h"

#include "game/board/game_controller.h"
#include "game/meta/home_controller.h"
#include "game/services/consent_manager.h"
#include "game/services/sdk_manager.h"
#include "game/ui/shell_links.h"

void GameLinks::Install() {
    ShellLinks::Links links;
    // Without a game controller this answers false, so taps are not refused.
    links.boardRefusesTaps = [] {
        GameController* game = GameController::Instance();
        return game && !game->Interactable();
    };
    links.openHomeShop = [] {
        // Does nothing when no home controller exists.
        if (HomeController* home = HomeController::Instance())
            home->OnNavigateView(HomeController::SHOP_PAGE);
    };
    links.goHome = [] {
        if (GameController* game = GameController::Instance())
            game->OnGoToHome();
    };
    links.replayLevel = [] {
        if (GameController* game = GameController::Instance())
            game->LoadLevel();
    };
    links.openPrivacyForm = [] { QuillfenSDK::ConsentManager::OpenPrivacyForm(); };
    links.track = [](const std::string& name) { QuillfenSDK::SDKManager::AddTrackingEvent(name); };
    ShellLinks::Install(std::move(links));
}
