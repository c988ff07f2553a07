/*
 * Reloads the level through the gameplay controller, or sends the game root to the home scene;
 * GoHome falls back to LoadLevel when it cannot leave.
 */
#include "game/meta/level_flow.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/board/game_controller.h"
#include "game/core/configs.h"
#include "game/flow/game_manager.h"

namespace {
constexpr int kHome = static_cast<int>(Configs::SCENE_INDEX::HOME);
}

void LevelFlow::LoadLevel() {
    if (GameController* game = GameController::Instance())
        game->LoadLevel();
    else
        engine::Log::Warn("No level to load: the gameplay scene is not open");
}

bool LevelFlow::HasHomeScene() { return engine::World::Current().Scenes().IsRegistered(kHome); }

bool LevelFlow::GoHome() {
    // Scene changes go through the game root, behind its loading screen.
    GameManager* root = GameManager::Instance();
    // Both are needed: the registered scene to go to and the root that makes the change. With
    // either missing, the level is loaded here and the caller gets false.
    if (HasHomeScene() && root) {
        root->LoadScene(Configs::SCENE_INDEX::HOME, false);
        return true;
    }
    engine::Log::Info("No home scene in this run: the level starts in place");
    LoadLevel();
    return false;
}
