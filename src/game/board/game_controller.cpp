/*
 * Runs one level on the board: loads its layout, turns taps into vehicle moves, boards passengers
 * and ends in a win or a loss. RegisterVehicle adds vehicles to _listBoarding;
 * CheckBoardingProgress then boards one passenger per call, and the OnCheckQueue event carries the
 * chain on. When no listed vehicle suits the head of the queue, CheckGameProgression decides
 * between win, loss and waiting. _isPlaying marks a live level and _interactable gates presses.
 * The timed sequences are routines, so code that calls StopAllRoutines must itself restore the
 * flags they would have cleared.
 */
#include "game/board/game_controller.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "game/board/boarding_slot.h"
#include "game/board/fresh_levels.h"
#include "game/board/level_controller.h"
#include "game/board/level_loader.h"
#include "game/board/level_solver.h"
#include "game/board/passenger.h"
#include "game/board/queue_controller.h"
#include "game/board/tutorial.h"
#include "game/board/vehicle.h"
#include "game/core/configs.h"
#include "game/core/event_manager.h"
#include "game/core/pending_rewards.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"
#include "game/flow/game_manager.h"
#include "game/services/event_time_level.h"
#include "game/services/qf_config.h"
#include "game/services/qf_data.h"
#include "game/services/sdk_manager.h"
#include "game/ui/sfx_manager.h"
#include "game/ui/ui_manager.h"

#include <algorithm>
#include <string>

namespace {
engine::TweenManager& Tweens() { return engine::World::Current().Get<engine::TweenManager>(); }

// Does nothing when there is no SFXManager, so the board can run without sound.
void Sound(Configs::SOUND_INDEX index) {
    if (SFXManager* sfx = SFXManager::Instance())
        sfx->PlaySound(index);
}

UIManager* UI() { return UIManager::Instance(); }

// Tap rays reach this far from the camera.
constexpr float kTapDistance = 1000.0f;
}  // namespace

// --- wiring and read access ---

void GameController::Wire(const Wiring& w) {
    // Cleared first, so a second wiring replaces the slots. Their order matters: ResetLevel locks
    // them by index, and GetEmptySlot and OpenNewSlot take the first that fits.
    _boardingSlots.clear();
    for (BoardingSlot* slot : w.boardingSlots)
        _boardingSlots.emplace_back(slot);
    _queueControler = w.queueControler;
    _explodeEffect = w.explodeEffect;
    _vipSlot = w.vipSlot;
    _portal = w.portal;
    // The position in this list is the theme number that LoadCurrentTheme looks up.
    _envMeshs.clear();
    for (engine::GameObject* env : w.envMeshs)
        _envMeshs.emplace_back(env);
    _dataLose = w.dataLose;
    _tutorial = w.tutorial;
    _fxWinGame = w.fxWinGame;
    _warning = w.warning;
    _textWarning = w.textWarning;
    _eventTimeLevel = w.eventTimeLevel;
}

// The list shrinks and empties while the index lives on, so the range is checked here and callers
// need only test for null.
Vehicle* GameController::BoardingVehicle() const {
    if (_boardingIndex < 0 || _boardingIndex >= static_cast<int>(_listBoarding.size()))
        return nullptr;
    return _listBoarding[_boardingIndex].Get();
}

std::vector<Vehicle*> GameController::ListBoarding() const {
    std::vector<Vehicle*> out;
    for (const auto& v : _listBoarding)
        if (v)
            out.push_back(v.Get());
    return out;
}

BoardingSlot* GameController::VipSlot() const { return _vipSlot.Get(); }

std::vector<BoardingSlot*> GameController::BoardingSlots() const {
    std::vector<BoardingSlot*> out;
    for (const auto& s : _boardingSlots)
        if (s)
            out.push_back(s.Get());
    return out;
}

LevelController* GameController::CurrentLevel() const { return _currentLevel.Get(); }
Vehicle* GameController::HighlightedTarget() const { return _highlightTarget.Get(); }
Vehicle* GameController::SelectVehicle() const { return _selectVehicle.Get(); }
engine::Transform* GameController::Portal() const {
    return _portal ? &_portal->Transform() : nullptr;
}
engine::GameObject* GameController::Warning() const { return _warning.Get(); }
engine::GameObject* GameController::TextWarning() const { return _textWarning.Get(); }

// --- creation and start-up ---

// Creation runs when the object is made, not at its first Start: the start-up waits count from
// the scene's own build, so the level loads at 0.25 s and not a frame later.
void GameController::Awake() {
    // The frame rate (60, no vertical sync) is the platform loop's; headless runs step 1/60 s.
    _listBoarding.clear();
    _camera = engine::Camera::Main();
    LoadCurrentTheme();
    StartRoutine(StartUp());
}

engine::Routine GameController::StartUp() {
    co_await engine::Wait(0.25);
    // A fresh level not made ahead is made behind the loading screen, which keeps moving.
    co_await MakeFreshLevel();
    // The wait above normally leaves the level ready, so this goes straight on to LoadLevelNow.
    LoadLevel();
    co_await engine::Wait(0.25);
    if (UIManager* ui = UI())
        ui->ShowLoading(false, nullptr);
}

void GameController::OnEnable() {
    EventManager::OnCheckQueue.Add(this, &GameController::OnCheckQueue);
}

void GameController::OnDisable() {
    EventManager::OnCheckQueue.Remove(this, &GameController::OnCheckQueue);
}

void GameController::LoadCurrentTheme() {
    const int stored = UserData::CurrentTheme();
    if (stored == _currentTheme)
        return;
    // A stored theme with no mesh is still accepted: the old environment is switched off and no
    // new one is switched on.
    const int count = static_cast<int>(_envMeshs.size());
    if (_currentTheme >= 0 && _currentTheme < count && _envMeshs[_currentTheme])
        _envMeshs[_currentTheme]->SetActive(false);
    _currentTheme = stored;
    if (_currentTheme >= 0 && _currentTheme < count && _envMeshs[_currentTheme])
        _envMeshs[_currentTheme]->SetActive(true);
}

// --- level load ---

LevelSolver::Timing GameController::BoardTiming() const {
    // FreshLevels finds a level only under the timing it was made for, so making, checking and
    // building here must all take their timing from this method.
    QueueController* queue = QueueController::Instance();
    return queue ? LevelSolver::SceneTiming(*this, *queue) : LevelSolver::Timing{};
}

engine::Routine GameController::MakeFreshLevel() {
    const LevelSolver::Timing timing = BoardTiming();
    for (;;) {
        // Read again on every pass, so if the current level changes during the wait, the new one
        // is made.
        const int level = UserData::CurrentLevel();
        // Advance also answers true when the search found nothing, so the loop ends then as well
        // and LoadLevelNow falls back to a map.
        if (!FreshLevels::Applies(level) ||
            FreshLevels::Advance(level, timing, FreshLevels::LOADING_MS))
            break;
        co_await engine::NextFrame();
    }
}

engine::Routine GameController::MakeFreshThenLoad() {
    // Taps stay off through the wait; LoadLevelNow turns them on again once a layout has loaded.
    _interactable = false;
    co_await MakeFreshLevel();
    LoadLevelNow();
}

void GameController::LoadLevel() {
    // One wait at a time: the one under way starts whatever level is current when it is done.
    if (_freshPending.IsRunning())
        return;
    const int level = UserData::CurrentLevel();
    if (FreshLevels::Applies(level) && !FreshLevels::Ready(level, BoardTiming())) {
        _freshPending = StartRoutine(MakeFreshThenLoad());
        return;
    }
    LoadLevelNow();
}

void GameController::LoadLevelNow() {
    LogStartLevel();
    // The reset comes before the new layout is built, so neither the RESET event nor the clearing
    // of the lists can touch the new level's objects.
    ResetLevel();

    const int level = UserData::CurrentLevel();
    engine::GameObject* root = nullptr;
    if (FreshLevels::Applies(level))
        root = FreshLevels::Instantiate(level, BoardTiming());
    // Reached both by levels that are not played afresh and by those whose search found no
    // winnable layout.
    if (!root)
        root = LevelLoader::Instantiate("Levels/Level" + Utils::GetMapId(level));
    LevelController* layout = root ? root->GetComponent<LevelController>() : nullptr;
    _currentLevel = layout;
    if (!layout) {
        // The layout ids all exist; a missing one is a broken install, already reported.
        engine::Log::Error("Level {} could not be loaded", level);
        _isPlaying = false;
        return;
    }
    layout->Transform().SetPosition(glm::vec3(0.0f));
    layout->LoadData();

    _isPlaying = true;
    _interactable = true;
    OpenOwedSlots();
    CheckShowRating();
    // Hidden after OpenOwedSlots, because the CheckWarning in there sets both signs from the free
    // slots, while a level starts with them off.
    if (_warning)
        _warning->SetActive(false);
    if (_textWarning)
        _textWarning->SetActive(false);
    if (level % 5 == 0)
        if (UIManager* ui = UI())
            ui->ShowHardLevelView();
    // Starts the clock for levels 2 and 3; CheckGameProgression sends the matching playtime event
    // when the queue is empty.
    if ((level == 2 || level == 3) && _eventTimeLevel)
        _eventTimeLevel->InitTime();
}

void GameController::ResetLevel() {
    EventManager::EmitEvent(EVENT_TYPE::RESET);
    _listBoarding.clear();
    _boardingIndex = 0;
    // A VIP pick left open by a loss must not send a car of the retried level to the portal.
    _isUseVipSlot = false;
    _isPortalRunning = false;
    if (_vipSlot)
        _vipSlot->GameObject()->SetActive(false);
    // Slots opened during the last level are locked again here: those below DEF_UNLOCK_SLOTS get
    // false, the rest true.
    for (size_t i = 0; i < _boardingSlots.size(); ++i)
        if (_boardingSlots[i])
            _boardingSlots[i]->ToggleLock(static_cast<int>(i) >= DEF_UNLOCK_SLOTS);
    if (_currentLevel)
        _currentLevel->GameObject()->Destroy();
    // Emptied at once, so CurrentLevel answers null until the next layout is in place.
    _currentLevel.Reset();
}

void GameController::LogStartLevel() {
    const int n = UserData::CurrentLevel();
    if (n <= 100)
        QuillfenSDK::SDKManager::AddTrackingEvent("start_level_" + std::to_string(n));
    // The count trails the level and rises by one per start. On level 8 with a count of 7 it
    // becomes 8 and the Gd event goes out; a retry of level 8 finds them equal and sends only the
    // first event.
    if (UserData::CountLevel() < n) {
        UserData::SetCountLevel(UserData::SaturatingAdd(UserData::CountLevel(), 1));
        if (n <= 20)
            QuillfenSDK::SDKManager::AddTrackingEvent("Gd_start_level_" + std::to_string(n));
    }
}

void GameController::LogWinLevel() {
    const int n = UserData::CurrentLevel();
    // Equality means LogStartLevel has counted this very level. It also means this must run before
    // the current level is advanced.
    if (UserData::CountLevel() != n)
        return;
    if (n <= 200)
        QuillfenSDK::SDKManager::PushAttributionEvent("completed_level_" + std::to_string(n));
    if (n <= 100)
        QuillfenSDK::SDKManager::AddTrackingEvent("win_level_" + std::to_string(n));
    if (n <= 20)
        QuillfenSDK::SDKManager::AddTrackingEvent("Gd_win_level_" + std::to_string(n));
}

// The prompt's switch and level are remote values, read with their declared defaults.
void GameController::CheckShowRating() {
    const bool ratingPopup =
        QuillfenSDK::QF_Data::GetBoolData(QuillfenSDK::QF_Config::RATING_POPUP);
    const int ratingLocation =
        QuillfenSDK::QF_Data::GetIntData(QuillfenSDK::QF_Config::RATING_LOCATION);
    // The unique key limits the prompt to one time: it is stored below, even if no UI was there to
    // show the view.
    if (!ratingPopup || ratingLocation != UserData::CurrentLevel() ||
        UserData::CheckUniqueKey("showRating"))
        return;
    if (UIManager* ui = UI())
        ui->ShowRateView();
    UserData::SetUniqueKey("showRating");
}

// --- taps ---

Vehicle* GameController::VehicleUnderPointer() const {
    engine::Camera* camera = _camera ? _camera.Get() : engine::Camera::Main();
    if (!camera)
        return nullptr;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::PointerPosition());
    // Only the vehicle layer is tested, so other colliders between the camera and a vehicle do not
    // block the tap.
    const uint32_t mask = engine::World::Current().Layers().GetMask({Configs::LAYER_VEHICLE});
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, kTapDistance, mask) || !hit.collider)
        return nullptr;
    // Looks on the collider's own object, so a vehicle's collider must sit on the same object as
    // its Vehicle component, or the tap finds null.
    return hit.collider->GameObject()->GetComponent<Vehicle>();
}

// A tap is a press and a release over the same vehicle. The UI, _isPlaying and _interactable are
// checked at the press, which picks the vehicle; the release acts only on that pick.
void GameController::Update() {
    if (engine::Input::PointerDown()) {
        if (Utils::IsOverUI() || !_isPlaying || !_interactable)
            return;
        _selectVehicle = VehicleUnderPointer();
    }
    if (engine::Input::PointerUp()) {
        Vehicle* released = VehicleUnderPointer();
        Vehicle* selected = _selectVehicle.Get();
        if (selected && released == selected) {
            if (_highlightTarget && _highlightTarget.Get() != selected) {
                // Only the spotlighted vehicle takes a tap while the tutorial masks the lot.
            } else {
                // After UseVipSlot the next accepted tap sends the vehicle through the portal
                // instead of driving it out.
                if (_isUseVipSlot)
                    TeleportVehicle(selected);
                else
                    selected->OnSelectMove();
                // A null target clears the spotlight, so the following taps are no longer limited
                // to one vehicle.
                HighlightTarget(nullptr, false);
            }
        }
        // Dropped on each release, so sliding off a vehicle before letting go cancels the tap.
        _selectVehicle.Reset();
    }
}

// --- slots ---

void GameController::RegisterVehicle(Vehicle* vehicle) {
    _listBoarding.emplace_back(vehicle);
    // With no boarding under way, the newcomer becomes the current vehicle and is tried at once.
    // Otherwise it waits in the list, where CheckRemainBoardingVehicle comes to it in turn.
    if (!_isBoarding) {
        _boardingIndex = static_cast<int>(_listBoarding.size()) - 1;
        CheckBoardingProgress();
    }
    LevelController* level = CurrentLevel();
    // Shown without the mask, so HighlightTarget leaves _highlightTarget empty and other vehicles
    // still take taps.
    if (level && level->EnableTutorial())
        HighlightTarget(level->GetHighlightTarget(), false);
}

void GameController::UnregisterVehicle(Vehicle* vehicle) {
    // Handles whose vehicle is gone are swept out too. Erasing shifts the later entries, so the
    // old index would point at the wrong vehicle and is set back to 0.
    std::erase_if(_listBoarding,
                  [vehicle](const engine::Handle<Vehicle>& v) { return !v || v.Get() == vehicle; });
    _boardingIndex = 0;
    // The VIP slot is hidden again when its car leaves. The vehicle must still hold its slot at
    // this call, or the test fails and the slot stays in sight.
    if (vehicle && _vipSlot && vehicle->GetBoardingSlot() == _vipSlot.Get())
        _vipSlot->GameObject()->SetActive(false);
}

// Gives the first free slot in wiring order, or null when each one is locked or taken. The VIP
// slot is held in its own field and is not looked at as such.
BoardingSlot* GameController::GetEmptySlot() const {
    for (const auto& slot : _boardingSlots)
        if (slot && !slot->Islock() && !slot->GetVehicle())
            return slot.Get();
    return nullptr;
}

void GameController::CheckWarning() {
    int free = 0;
    for (const auto& slot : _boardingSlots)
        if (slot && !slot->Islock() && !slot->GetVehicle())
            ++free;
    // With two or more free slots both signs are off, with one both are on, and with none only
    // _warning is on.
    if (_warning)
        _warning->SetActive(free < 2);
    if (_textWarning)
        _textWarning->SetActive(free == 1);
    if (free == 0 || _isPortalRunning) {
        // The portal keeps taps locked for its whole run, whatever the slots do meanwhile: the
        // teleported car taking the VIP slot must not open them for a second car.
        _interactable = false;
    } else {
        // An early win reported by the layout also locks taps, even with slots free.
        LevelController* level = CurrentLevel();
        _interactable = !(level && level->CheckEarlyWin());
    }
}

// Opens one slot per call, the first that is locked or not yet ready, and then works out the
// warnings and the tap lock for the new count.
void GameController::OpenNewSlot() {
    for (const auto& slot : _boardingSlots) {
        if (slot && (slot->Islock() || !slot->IsReady())) {
            slot->UnlockSLot();
            break;
        }
    }
    CheckWarning();
}

// True means there is nothing left for OpenNewSlot to open; LoseSequence uses it to decide whether
// a continue can be offered.
bool GameController::IsOpenFullSlot() const {
    for (const auto& slot : _boardingSlots)
        if (slot && (slot->Islock() || !slot->IsReady()))
            return false;
    return true;
}

// --- boarding chain ---

void GameController::OnCheckQueue() {
    // The event only carries on a chain that is already running; it does not start one.
    if (_isBoarding)
        CheckBoardingProgress();
}

// A vehicle may board only the head of the queue, and only in its own colour. A dispatched vehicle
// is passed over even while it is still in the list.
bool GameController::CheckValidPassenger() const {
    Vehicle* vehicle = BoardingVehicle();
    if (!vehicle || vehicle->IsDispatched() || !_queueControler)
        return false;
    Passenger* head = _queueControler->PeakQueue();
    return head && head->ColorId() == vehicle->ColorId();
}

void GameController::CheckBoardingProgress() {
    _isBoarding = CheckValidPassenger();
    engine::Log::Info("Check Boarding Progress {0} {1}", _boardingIndex,
                      engine::Time::FrameCount());
    if (_isBoarding) {
        // CheckValidPassenger has just shown the vehicle, the queue and its head to be there, so
        // none is tested again. The head is taken out before the queue is updated, so the update
        // works on those who are left.
        BoardingVehicle()->BoardPassenger(_queueControler->ExtractPassenger());
        _queueControler->UpdatePassengerQueue();
    } else {
        CheckRemainBoardingVehicle();
    }
}

void GameController::CheckRemainBoardingVehicle() {
    const int n = static_cast<int>(_listBoarding.size());
    if (n >= 1) {
        // The caller has already turned down the vehicle at this index, so the search goes round
        // the others and stops on returning to it. With three vehicles and a start of 1 it tries
        // 2, then 0, then breaks at 1.
        const int start = _boardingIndex;
        for (int i = 0; i < n; ++i) {
            _boardingIndex = _boardingIndex + 1 >= n ? 0 : _boardingIndex + 1;
            if (_boardingIndex == start)
                break;
            if (CheckValidPassenger()) {
                // The same check has just passed, so this call takes the boarding branch with the
                // index now set.
                CheckBoardingProgress();
                return;
            }
        }
    }
    // No listed vehicle suits the head, so the chain stops and the board is tested for its end.
    _boardingIndex = 0;
    _isBoarding = false;
    CheckGameProgression();
}

void GameController::CheckGameProgression() {
    // Both endings clear _isPlaying, so later calls stop here and a level cannot start its win or
    // loss sequence twice.
    if (!_isPlaying || !_queueControler)
        return;
    const int level = UserData::CurrentLevel();
    if (_queueControler->PassengerCount() == 0) {
        if ((level == 2 || level == 3) && _eventTimeLevel)
            _eventTimeLevel->PushAnalyticsEvent("Level_" + std::to_string(level) + "_playtime");
        _isPlaying = false;
        StartRoutine(WinSequence());
        int playCount = UserData::SaturatingAdd(UserData::PlayCount(), 1);
        UserData::SetPlayCount(playCount);
        // The theme moves on at every fifth win: a count of 4 becomes 5, goes back to 0, and the
        // theme steps 0, 1, 2, 0. It is only stored here; LoadCurrentTheme does the switching.
        if (playCount > 4) {
            UserData::SetPlayCount(0);
            int theme = UserData::CurrentTheme() + 1;
            if (theme > 2)
                theme = 0;
            UserData::SetCurrentTheme(theme);
        }
        EventManager::EmitEvent(EVENT_TYPE::TOGGLE_UI, false);
        return;
    }

    // While the queue is being rebuilt nobody can board, so a full row says nothing yet: the
    // end of the sort runs this test again with the new head.
    if (_isBoarding || _queueControler->IsSorting())
        return;
    // The level is lost only if each slot is locked or holds a parked vehicle that is not
    // dispatched. One empty open slot, one slot not yet ready or one departing vehicle is enough
    // to play on.
    for (const auto& slot : _boardingSlots) {
        if (!slot)
            continue;
        Vehicle* parked = slot->GetVehicle();
        const bool blocked =
            slot->Islock() || (slot->IsReady() && parked && !parked->IsDispatched());
        if (!blocked)
            return;
    }
    if (Passenger* head = _queueControler->PeakQueue())
        head->ShowEmoji(0);
    _isPlaying = false;
    _interactable = false;
    // Stops a portal run before its own end, so its flag is cleared by hand. LoseSequence has to
    // be started after this call, or it would be stopped as well.
    StopAllRoutines();
    _isPortalRunning = false;
    StartRoutine(LoseSequence());
    EventManager::EmitEvent(EVENT_TYPE::TOGGLE_UI, false);
}

// --- end of level ---

engine::Routine GameController::WinSequence() {
    co_await engine::Wait(1.0);
    if (_fxWinGame) {
        _fxWinGame->GameObject()->SetActive(true);
        _fxWinGame->Play();
    }
    co_await engine::Wait(1.0);
    // The advance and everything the win earns are one transaction: the level's coins (owed
    // until the claim), the box counters and a completed box (owed until its tap). A kill at
    // any moment after leaves the next level with the reward still owed, paid at the next
    // launch; a kill before leaves the level to win again.
    engine::PreferenceStore::Batch batch;
    // The batch lives until the routine ends, so a co_await added below would hold it open across
    // frames.
    if (UIManager* ui = UI())
        ui->ShowWinView();
    // Has to come before SetCurrentLevel: it compares the level just won with the count of started
    // levels.
    LogWinLevel();
    const int won = UserData::CurrentLevel();
    QuillfenSDK::SDKManager::PushAttributionEventAchieved(won);
    PendingRewards::OweLevel(won, PendingRewards::LEVEL_COINS);
    // The saturating add keeps the number at its maximum instead of overflowing.
    UserData::SetCurrentLevel(UserData::SaturatingAdd(won, 1));
}

engine::Routine GameController::LoseSequence() {
    co_await engine::Wait(1.0);
    UIManager* ui = UI();
    // With every slot open a continue would have nothing to give, so the plain lose view is shown
    // instead of the offer.
    if (IsOpenFullSlot()) {
        if (ui)
            ui->ShowLoseView();
        co_return;
    }
    Sound(Configs::SOUND_INDEX::FAIL_LEVEL);
    if (ui) {
        // The answer can arrive after this controller is gone. The handle is then empty, the
        // revive is skipped and the slot stays owed, for OpenOwedSlots to open at a later level
        // load.
        engine::Handle<GameController> self(this);
        // The continue's slot is owed from the moment it is earned (the video's end, the
        // coins' charge) until the revive opens it.
        ui->ShowToolView(
            _dataLose,
            [self](bool accepted) {
                if (!accepted || !self)
                    return;
                self->Revive();
                // Paid after the revive, so if the game closes between the two the slot is still
                // owed rather than lost.
                PendingRewards::PaySlot();
            },
            [] { PendingRewards::OweSlot(); });
    }
}

void GameController::Revive() {
    // Set first, because CheckGameProgression ignores calls while it is false, including one made
    // during the sort or the unlocking below.
    _isPlaying = true;
    if (_queueControler)
        _queueControler->OnSortData();
    OpenNewSlot();
    // Comes after OpenNewSlot, whose CheckWarning also writes this flag, so taps are on whatever
    // that found.
    _interactable = true;
    EventManager::EmitEvent(EVENT_TYPE::TOGGLE_UI, true);
}

void GameController::OpenOwedSlots() {
    const int owed = PendingRewards::OwedSlots();
    if (owed == 0)
        return;
    int opened = 0;
    engine::PreferenceStore::Batch batch;
    // With three slots owed and two locked, this opens and pays two, and the loop after it writes
    // off the third.
    for (const auto& slot : _boardingSlots) {
        if (opened == owed)
            break;
        if (slot && slot->Islock()) {
            slot->UnlockSLot();
            PendingRewards::PaySlot();
            ++opened;
        }
    }
    // Every bay already open: nothing more can be given, so nothing stays owed.
    while (PendingRewards::OwedSlots() > 0)
        PendingRewards::PaySlot();
    engine::Log::Info(
        "{} boarding slot(s) earned by an offer were never opened (the game closed first): "
        "level {} starts with {} more open",
        owed, UserData::CurrentLevel(), opened);
    // The free slots have changed, so the tap lock is worked out again.
    CheckWarning();
}

// Turns taps on without the free-slot, portal and early-win tests that CheckWarning makes.
void GameController::SetEnableClickBtn() { _interactable = true; }

void GameController::OnGoToHome() {
    _isPlaying = false;
    _isUseVipSlot = false;
    // A portal run stopped here cannot clear its own flag, so the next line does it.
    StopAllRoutines();
    _isPortalRunning = false;
    if (GameManager* root = GameManager::Instance())
        root->LoadScene(Configs::SCENE_INDEX::HOME, false);
    else
        engine::Log::Warn("No game root to change scenes with; staying in the level");
}

// --- VIP booster ---

bool GameController::UseVipSlot() {
    // The VIP slot takes one car at a time; false tells the caller that no pick was started.
    if (_vipSlot && _vipSlot->GetVehicle())
        return false;
    _isUseVipSlot = true;
    EventManager::EmitEvent(EVENT_TYPE::TOGGLE_UI, false);
    return true;
}

void GameController::CancelUsingTool(int toolIndex) {
    _isUseVipSlot = false;
    // Gives the booster back by adding one to the tool's stored count, which stays at its maximum
    // instead of overflowing.
    UserData::SetToolBoster(toolIndex,
                            UserData::SaturatingAdd(UserData::GetToolBoster(toolIndex), 1));
    EventManager::EmitEvent(EVENT_TYPE::TOGGLE_UI, true);
}

void GameController::TeleportVehicle(Vehicle* vehicle) {
    if (!_vipSlot || _vipSlot->GetVehicle())
        return;
    EventManager::EmitEvent(EVENT_TYPE::TOGGLE_UI, false);
    _interactable = false;
    _isUseVipSlot = false;
    // Set before EnterPortal, so a CheckWarning at any point of the run keeps taps locked.
    _isPortalRunning = true;
    if (_portal) {
        _portal->Transform().SetPosition(vehicle->Transform().Position() + PORTAL_OFFSET);
        // Starts from nothing, so the first pulse is seen to grow out of the vehicle's place.
        _portal->Transform().SetLocalScale(glm::vec3(0.0f));
        _portal->SetActive(true);
    }
    vehicle->EnterPortal(_vipSlot.Get());
    StartRoutine(PortalSequence());
}

namespace {
// Grows the portal in 0.35 s, holds it 0.5 s and shrinks it in 0.35 s.
void PulsePortal(engine::Transform& portal) {
    // The completion callback holds the transform by reference, so the portal object must outlive
    // the growing tween. The shrink is added only then, with its delay serving as the hold.
    Tweens()
        .Add<engine::ScaleTween>(portal, glm::vec3(1.0f), 0.35)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([&portal] {
            Tweens().Add<engine::ScaleTween>(portal, glm::vec3(0.0f), 0.35).SetDelay(0.5f);
        });
}
}  // namespace

engine::Routine GameController::PortalSequence() {
    QuillfenSDK::SDKManager::AddFirstTrackingEvent("First_use_VIPSLOT");
    Sound(Configs::SOUND_INDEX::TOOL_HOLE);
    if (_portal)
        PulsePortal(_portal->Transform());
    // One pulse lasts 0.35 + 0.5 + 0.35 = 1.2 s, so after 1.3 s the portal has closed over the
    // vehicle and can be moved to the VIP slot unseen.
    co_await engine::Wait(1.3);

    if (_vipSlot)
        _vipSlot->GameObject()->SetActive(true);
    if (_portal) {
        if (_vipSlot)
            _portal->Transform().SetPosition(_vipSlot->Transform().Position() + PORTAL_OFFSET);
        PulsePortal(_portal->Transform());
    }
    // Longer than the 1.2 s of the second pulse, so the portal has shrunk away before it is
    // switched off.
    co_await engine::Wait(1.5);

    if (_portal)
        _portal->SetActive(false);
    // Cleared before CheckWarning, which would otherwise keep taps locked.
    _isPortalRunning = false;
    // The VIP car may have emptied the queue meanwhile: a won board keeps its HUD and taps off
    // until the win view takes over.
    if (!_isPlaying)
        co_return;
    CheckWarning();
    EventManager::EmitEvent(EVENT_TYPE::TOGGLE_UI, true);
}

// --- tutorial and effects ---

void GameController::HighlightTarget(Vehicle* target, bool isMasked) {
    if (_tutorial)
        _tutorial->ShowTutorialTarget(target, isMasked);
    // Update limits taps to this vehicle, so it is set only when the mask is up; an unmasked hint
    // leaves it empty.
    _highlightTarget = isMasked ? target : nullptr;
}

void GameController::ShowImpactEffect(glm::vec3 p) {
    Sound(Configs::SOUND_INDEX::CAR_IMPACT);
    // The effect maker may be unset or return null, and the sound and the vibration still come.
    // The height is fixed at 0.5, whatever the height of the contact point.
    if (_explodeEffect)
        if (engine::GameObject* effect = _explodeEffect(nullptr))
            effect->Transform().SetPosition(glm::vec3(p.x, 0.5f, p.z));
    Utils::Vibrate(100);
}
