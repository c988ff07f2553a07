/*
 * Hands the stored timing to FreshLevels::MakeAhead on each Update, except while the scene is
 * changing or the loading screen is showing.
 */
#include "game/board/fresh_levels_ahead.h"

#include "game/board/fresh_levels.h"
#include "game/core/loading.h"
#include "game/flow/game_manager.h"

void FreshLevelsAhead::Update() {
    GameManager* root = GameManager::Instance();
    if (root && root->IsChangingScene())
        return;
    if (Loading* loading = root ? root->GetLoading() : nullptr; loading && loading->IsShowing())
        return;
    FreshLevels::MakeAhead(_timing);
}
