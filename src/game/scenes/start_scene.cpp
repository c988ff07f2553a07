/*
 * Registers a builder for the first scene and, when that scene loads, assembles the root object
 * that outlives it. Layers, texts, views and links are set up first, then the interface, and last
 * the components on a sleeping root. The choice of first scene is copied into the stored lambda
 * and travels through Build to the GameManager.
 */
#include "game/scenes/start_scene.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene_manager.h"
#include "game/board/fresh_levels_ahead.h"
#include "game/core/game_layers.h"
#include "game/core/loading.h"
#include "game/flow/no_internet.h"
#include "game/scenes/game_links.h"
#include "game/scenes/game_views.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/loading_look.h"
#include "game/services/services_root.h"
#include "game/ui/interface_root.h"
#include "game/ui/localization.h"
#include "game/ui/ui_manager.h"

void StartScene::Register(engine::World& world, GameManager::FirstScene first) {
    world.Scenes().Register(BUILD_INDEX, NAME,
                            [first](engine::Scene& scene) { Build(scene, first); });
}

GameManager* StartScene::Build(engine::Scene& /*scene*/, GameManager::FirstScene first) {
    engine::World& world = engine::World::Current();
    GameLayers::Register(world.Layers());
    Localization::Ensure();
    GameViews::Install();
    GameLinks::Install();
    UIManager* ui = InterfaceRoot::Ensure();

    // Wired asleep, then woken at once: the root's creation step (the session, the first scene)
    // runs with its loading screen and watch in place.
    engine::GameObject* root = world.CreateObject(ROOT_NAME);
    root->SetActive(false);
    auto* manager = root->AddComponent<GameManager>();
    manager->SetFirstScene(first);
    Loading* loading = LoadingLook::Build(&root->Transform());
    // Build returns the screen asleep. Its own flag is set while the root above it is still
    // inactive, so the screen wakes together with the root.
    loading->GameObject()->SetActive(true);
    manager->SetLoading(loading);
    if (ui)
        ui->SetLoadingScreen(loading);
    root->AddComponent<NoInternet>();
    root->AddComponent<FreshLevelsAhead>()->SetTiming(GameplayScene::BoardTiming());
    QuillfenSDK::ServicesRoot::Start(&root->Transform());
    // Has to come before the wake below, which can already lead to a scene load that would take
    // the root with it.
    world.DontDestroyOnLoad(root);
    root->SetActive(true);
    return manager;
}
