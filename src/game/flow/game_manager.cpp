#include "game/flow/game_manager.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/device_info.h"
#include "engine/scene/scene_manager.h"
#include "game/core/loading.h"
#include "game/core/pending_rewards.h"
#include "game/core/user_data.h"
#include "game/ui/ui_manager.h"

Configs::SCENE_INDEX GameManager::FirstSceneFor(int currentLevel) {
    return currentLevel <= 1 ? Configs::SCENE_INDEX::GAMEPLAY : Configs::SCENE_INDEX::HOME;
}

void GameManager::SetLoading(Loading* loading) {
    _loading = loading;
    if (!loading)
        return;
    engine::Handle<GameManager> self(this);
    loading->SetHideAskedListener([self] {
        if (self)
            self->EndFirstFillIfReady();
    });
}

void GameManager::Awake() {
    UserData::SetSessionCount(UserData::SaturatingAdd(UserData::SessionCount(), 1));
    // A reward the last run earned but closed before paying is paid now; the interface was
    // built first, so its counters are told.
    if (PendingRewards::PayOutstanding())
        if (UIManager* ui = UIManager::Instance())
            ui->UpdateCoin(false, false);
    Singleton<GameManager>::Awake();
    // The remote values' copy writes the connection requirement into this root from now on.
    QuillfenSDK::RemoteServicesManager::SetRoot(&_connection);
    engine::FrameSettings& frames = engine::FrameSettings::Current();
    frames.targetFrameRate = 60;
    frames.vSyncCount = 0;
    frames.multiTouchEnabled = true;
    engine::Log::Info("!!!!===> Devices Info VRam:{} - RAM {}",
                      engine::DeviceInfo::GraphicsMemoryMegabytes(),
                      engine::DeviceInfo::SystemMemoryMegabytes());
    engine::World::Current().DontDestroyOnLoad(GameObject());
    // At launch nothing stands on screen yet that a frame of progress would keep in motion:
    // the first scene is built on the first frame, so its own waits start a frame sooner.
    constexpr auto kFirstFrame = engine::SceneSwitch::NextFrame;
    switch (_firstScene) {
        case FirstScene::ByProgress:
            StartRoutine(
                LoadAsynch(Resolve(static_cast<int>(FirstSceneFor(UserData::CurrentLevel()))),
                           false, kFirstFrame));
            break;
        case FirstScene::Gameplay:
            StartRoutine(
                LoadAsynch(static_cast<int>(Configs::SCENE_INDEX::GAMEPLAY), false, kFirstFrame));
            break;
        case FirstScene::Home:
            StartRoutine(LoadAsynch(Resolve(static_cast<int>(Configs::SCENE_INDEX::HOME)), false,
                                    kFirstFrame));
            break;
        case FirstScene::None: break;
    }
}

void GameManager::OnDestroy() {
    QuillfenSDK::RemoteServicesManager::SetRoot(nullptr);
    Singleton<GameManager>::OnDestroy();
}

int GameManager::Resolve(int sceneIndex) const {
    const int home = static_cast<int>(Configs::SCENE_INDEX::HOME);
    const int gameplay = static_cast<int>(Configs::SCENE_INDEX::GAMEPLAY);
    if (sceneIndex == home && !engine::World::Current().Scenes().IsRegistered(home)) {
        engine::Log::Warn("The home scene is not in this build; going to the board instead");
        return gameplay;
    }
    return sceneIndex;
}

void GameManager::Update() { EndFirstFillIfReady(); }

void GameManager::EndFirstFillIfReady() {
    // The launch's start-up: once the first scene has arrived and is ready to be seen, the
    // player need not sit through the rest of the ten-second fill.
    Loading* loading = _loading.Get();
    if (!loading || loading->IsLoadDone())
        return;
    engine::World& world = engine::World::Current();
    const engine::Scene* scene = world.ActiveScene();
    if (!scene || scene->BuildIndex() == static_cast<int>(Configs::SCENE_INDEX::LOAD) ||
        scene->BuildIndex() < 0 || world.Scenes().IsLoading())
        return;
    // A view that stops the game to ask the player (the privacy question at a first launch)
    // waits for an answer the screen would hide.
    UIManager* ui = UIManager::Instance();
    const bool waitsForPlayer = ui && ui->IsShowPopup() && engine::Time::TimeScale() == 0.0;
    if (loading->HideAskedDuringFill() || waitsForPlayer)
        ForceDoneLoad();
}

void GameManager::ForceDoneLoad() {
    if (_loading)
        _loading->ForceDoneInit();
}

void GameManager::LoadScene(Configs::SCENE_INDEX scene, bool isAutoCloseSplash) {
    const int index = Resolve(static_cast<int>(scene));
    _changingScene = true;
    Loading* loading = _loading.Get();
    // During the launch's first fill the screen already stands fully shown (and takes no
    // requests): the scene loads behind it at once rather than the request being lost.
    if (!loading || !loading->IsLoadDone()) {
        StopAllRoutines();
        StartRoutine(LoadAsynch(index, isAutoCloseSplash));
        return;
    }
    engine::Handle<GameManager> self(this);
    auto load = [self, index, isAutoCloseSplash] {
        if (!self)
            return;
        self->StopAllRoutines();
        self->StartRoutine(self->LoadAsynch(index, isAutoCloseSplash));
    };
    if (UIManager* ui = UIManager::Instance())
        ui->ShowLoading(true, load);
    else
        loading->ShowLoading(true, load);
}

engine::Routine GameManager::LoadAsynch(int sceneIndex, bool isSplash, engine::SceneSwitch when) {
    _changingScene = true;
    std::shared_ptr<engine::SceneLoad> load =
        engine::World::Current().Scenes().LoadSceneAsync(sceneIndex, when);
    engine::Log::Info("LoadScene");
    while (!load->isDone)
        co_await engine::NextFrame();
    engine::Log::Info("Load Scene done");
    _changingScene = false;
    // A scene that could not be loaded (logged by the scene manager) leaves the player where
    // they were: the screen that went up for it comes down again.
    if (load->failed)
        isSplash = true;
    if (isSplash) {
        if (UIManager* ui = UIManager::Instance())
            ui->ShowLoading(false, nullptr);
        else if (_loading)
            _loading->ShowLoading(false, nullptr);
    }
}
