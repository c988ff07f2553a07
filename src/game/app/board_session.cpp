/*
 * Drives a whole game world from code: the constructor resets process-wide state and loads the
 * start scene, LoadLevel asks the root made there to change to gameplay, and taps reach the board
 * as queued pointer events. World time advances through Step alone, which the waits and Drag call.
 * The event bus, input, random seed and controller instances are static, so keep one session alive
 * at a time: building a second clears the first one's listeners.
 */
#include "game/app/board_session.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/input.h"
#include "engine/platform/network_reachability.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "game/board/boarding_slot.h"
#include "game/board/fresh_levels.h"
#include "game/board/game_controller.h"
#include "game/board/level_controller.h"
#include "game/board/queue_controller.h"
#include "game/board/vehicle.h"
#include "game/core/configs.h"
#include "game/core/event_manager.h"
#include "game/core/game_layers.h"
#include "game/core/loading.h"
#include "game/core/user_data.h"
#include "game/flow/game_manager.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/home_scene.h"
#include "game/scenes/start_scene.h"
#include "game/services/services_root.h"
#include "game/ui/ui_manager.h"

#include <algorithm>

BoardSession::BoardSession() : BoardSession(Options{}) {}

BoardSession::BoardSession(const Options& options) {
    // The bus lists outlive worlds; a session starts with none of an earlier world's listeners.
    EventManager::ClearAllForTests();
    FreshLevels::Forget();
    // Swapped before the world exists, so what its objects read at start comes from the empty
    // store. With freshStore false, a session carries on from the store already current.
    if (options.freshStore)
        engine::PreferenceStore::SetCurrent(engine::PreferenceStore::OpenInMemory());
    engine::Random::SeedGlobal(options.seed);
    engine::Input::Reset();
    world_ = std::make_unique<engine::World>();
    world_->SetScreenSize(options.screenWidth, options.screenHeight);
    GameLayers::Register(world_->Layers());
    GameplayScene::Register(*world_);
    HomeScene::Register(*world_);
    switch (options.network) {
        case Options::Network::Up: engine::NetworkReachability::SetOverride(true); break;
        case Options::Network::Down: engine::NetworkReachability::SetOverride(false); break;
        case Options::Network::System: break;
    }
    // Each session is a run of its own: the start scene makes the persistent root with the
    // loading screen and the services, as at a launch; LoadLevel chooses the scenes.
    QuillfenSDK::ServicesRoot::ResetForNewRun(options.freshStore);
    StartScene::Register(*world_, GameManager::FirstScene::None);
    world_->Scenes().LoadScene(StartScene::BUILD_INDEX);
    // No frame is stepped between the load and this lookup, so it relies on LoadScene building the
    // scene at once. If no root is found, LoadLevel returns false.
    root_ = world_->FindObjectOfType<GameManager>();
}

BoardSession::~BoardSession() {
    // Objects go while the world still stands, so their teardown can reach it. The bus is cleared
    // afterwards, which drops any listeners that teardown left behind.
    world_->DestroyAllObjects();
    world_.reset();
    EventManager::ClearAllForTests();
    engine::Input::Reset();
}

bool BoardSession::LoadLevel(int level, double maxSeconds) {
    // Stored before the root is checked, so the current level stays changed even when this returns
    // false.
    UserData::SetCurrentLevel(level);
    if (!root_)
        return false;
    root_->LoadScene(Configs::SCENE_INDEX::GAMEPLAY, false);
    if (!RunUntil([this] { return !root_->IsChangingScene(); }, maxSeconds))
        return false;
    return WaitUntilReady(maxSeconds);
}

GameManager* BoardSession::Root() const { return root_; }

bool BoardSession::LoadingShowing() const {
    Loading* loading = root_ ? root_->GetLoading() : nullptr;
    return loading && loading->IsShowing();
}

bool BoardSession::WaitUntilReady(double maxSeconds) {
    return RunUntil(
        [this] {
            GameController* game = Game();
            QueueController* queue = Queue();
            LevelController* level = Level();
            if (!game || !queue || !level || !game->IsPlaying() || LoadingShowing())
                return false;
            // A short level cannot fill the queue: with a length of 20 and 12 passengers in all,
            // waiting for 20 would run out the time, so 12 is enough.
            const int expected = std::min(queue->QueueLength(), level->TotalPerson());
            if (queue->StandingCount() < expected)
                return false;
            for (Vehicle* v : level->ListVehicle())
                if (v->Transform().LocalScale().x > 0.0f && !v->Interactable() &&
                    !v->GetBoardingSlot())
                    return false;
            return true;
        },
        maxSeconds);
}

void BoardSession::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine::Input::BeginFrame();
        // One pointer edge per frame, as a real device delivers them.
        if (!pending_.empty()) {
            // Copied and removed before delivery, because erase invalidates a reference to it and
            // the press watch may itself queue more events.
            PointerEvent event = pending_.front();
            pending_.erase(pending_.begin());
            if (event.press) {
                engine::Input::Press(event.at);
                if (pressWatch_)
                    pressWatch_(event.at);
            } else {
                engine::Input::Release(event.at);
            }
        }
        world_->Step(kStep);
        if (watch_)
            watch_();
    }
}

void BoardSession::StepSeconds(double seconds) {
    // Rounds to the nearest frame: 0.02 s is 1.2 frames and runs 1, 0.03 s is 1.8 and runs 2.
    const int frames = static_cast<int>(seconds / kStep + 0.5);
    Step(frames);
}

bool BoardSession::RunUntil(const std::function<bool()>& pred, double maxSeconds) {
    const int maxFrames = static_cast<int>(maxSeconds / kStep + 0.5);
    // One more check than steps, so the result of the last step still counts: 10 s gives up to 600
    // steps and 601 checks, and 0 s checks once without stepping.
    for (int i = 0; i <= maxFrames; ++i) {
        if (pred())
            return true;
        if (i < maxFrames)
            Step();
    }
    return false;
}

glm::vec2 BoardSession::ScreenPointOf(glm::vec3 world) const {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return glm::vec2(0.0f);
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    return glm::vec2(screen.x, screen.y);
}

glm::vec3 BoardSession::TapAimOf(const Vehicle* vehicle) {
    // Just inside the top face: the ray meets this body before any neighbour of equal height.
    glm::vec3 aim = vehicle->Transform().Position();
    if (engine::BoxCollider* collider = vehicle->Collider()) {
        // A half extent of 1 around a centre at height 1 gives an aim at 1.9, a little under the
        // top at 2. Without a collider the aim stays at the vehicle's position.
        const glm::vec3 center = collider->WorldCenter();
        aim = center + glm::vec3(0.0f, collider->WorldHalfExtents().y * 0.9f, 0.0f);
    }
    return aim;
}

glm::vec2 BoardSession::TapPointOf(const Vehicle* vehicle) const {
    if (!vehicle)
        return glm::vec2(-1.0f);
    return ScreenPointOf(TapAimOf(vehicle));
}

void BoardSession::TapVehicle(const Vehicle* vehicle) {
    // Projected once, before either frame runs: the release goes to the same pixel even if the
    // vehicle or the camera moves after the press.
    const glm::vec2 at = TapPointOf(vehicle);
    Drag(at, at);
}

void BoardSession::Drag(glm::vec2 pressAt, glm::vec2 releaseAt) {
    Press(pressAt);
    Release(releaseAt);
    // One frame per edge. Events queued earlier go out first and use up these frames, leaving this
    // drag's own edges for later steps.
    Step(2);
}

void BoardSession::Press(glm::vec2 at) { pending_.push_back({true, at}); }

void BoardSession::Release(glm::vec2 at) { pending_.push_back({false, at}); }

GameController* BoardSession::Game() const { return GameController::Instance(); }
QueueController* BoardSession::Queue() const { return QueueController::Instance(); }
UIManager* BoardSession::UI() const { return UIManager::Instance(); }

LevelController* BoardSession::Level() const {
    GameController* game = Game();
    return game ? game->CurrentLevel() : nullptr;
}

std::vector<Vehicle*> BoardSession::Vehicles() const {
    LevelController* level = Level();
    return level ? level->ListVehicle() : std::vector<Vehicle*>{};
}

std::vector<Vehicle*> BoardSession::LotVehicles() const {
    std::vector<Vehicle*> out;
    for (Vehicle* v : Vehicles())
        if (!v->GetBoardingSlot() && v->Transform().LocalScale().x > 0.0f && v->Interactable())
            out.push_back(v);
    return out;
}

int BoardSession::Coins() const { return UserData::Coin(); }

int BoardSession::PassengersBoarded() const {
    LevelController* level = Level();
    QueueController* queue = Queue();
    if (!level || !queue)
        return 0;
    // Counts by what is gone from the queue: a total of 40 with 28 still queued gives 12.
    return level->TotalPerson() - queue->PassengerCount();
}

bool BoardSession::IsPlaying() const {
    GameController* game = Game();
    return game && game->IsPlaying();
}
