/*
 * Keeps a line of standing passengers fed from a queue of color numbers. A level start or a sort
 * binds the level's own color queue; UpdatePassengerQueue then turns the front color into a
 * passenger, reused from the pool or built by the template, and starts a tick. The tick emits
 * CHECK_QUEUE and calls UpdatePassengerQueue again while there is room, so the two drive each
 * other until the line is full. During a sort PeakQueue withholds the head until the line is
 * refilled or the colors run out.
 */
#include "game/board/queue_controller.h"

#include "engine/object/game_object.h"
#include "game/board/assets_manager.h"
#include "game/board/game_controller.h"
#include "game/board/level_controller.h"
#include "game/board/passenger.h"
#include "game/core/configs.h"
#include "game/core/event_manager.h"

#include <algorithm>

void QueueController::Setup(engine::Transform* pasContainer, engine::Transform* pasPoolContainer,
                            PassengerTemplate passenger, engine::Transform* pathContainer,
                            engine::Spline path, int queueLength) {
    _pasContainer = pasContainer ? pasContainer->GameObject() : nullptr;
    _pasPoolContainer = pasPoolContainer ? pasPoolContainer->GameObject() : nullptr;
    _passenger = std::move(passenger);
    _pathContainer = pathContainer ? pathContainer->GameObject() : nullptr;
    _path = std::move(path);
    // A negative length becomes 0, which leaves no places and makes the position getters answer
    // the origin.
    _queueLength = std::max(0, queueLength);
    BuildPlaces();
}

engine::Transform* QueueController::PasContainer() const {
    return _pasContainer ? &_pasContainer->Transform() : nullptr;
}

// No creation step of the singleton base: the instance is found on first access.
void QueueController::Awake() {
    _assets = AssetsManager::Instance();
    // Setup has built the places too; they are fixed coordinates, so building again picks up a
    // path container moved in between.
    BuildPlaces();
}

void QueueController::BuildPlaces() {
    _listPos.clear();
    // Only the container's position counts: the places are the spline's own coordinates moved
    // by it, never rotated or scaled. The spline's very end is never a place.
    const glm::vec3 origin = _pathContainer ? _pathContainer->Transform().Position() : glm::vec3(0);
    // With 4 places the spline is sampled at 0, 0.25, 0.5 and 0.75.
    for (int i = 0; i < _queueLength; ++i)
        _listPos.push_back(_path.Evaluate(static_cast<float>(i) / _queueLength) + origin);
}

void QueueController::OnEnable() {
    EventManager::OnLevelStart.Add(this, &QueueController::LoadLevelData);
    EventManager::OnReset.Add(this, &QueueController::ResetData);
}

void QueueController::OnDisable() {
    EventManager::OnLevelStart.Remove(this, &QueueController::LoadLevelData);
    EventManager::OnReset.Remove(this, &QueueController::ResetData);
}

std::deque<int>& QueueController::Data() {
    // The raw pointer cannot tell that its level is gone, so the handle to that level is tested
    // along with it.
    if (_queueWaitingData && _dataOwner)
        return *_queueWaitingData;
    return _ownData;
}

const std::deque<int>& QueueController::Data() const {
    if (_queueWaitingData && _dataOwner)
        return *_queueWaitingData;
    return _ownData;
}

std::deque<int>& QueueController::QueueWaitingData() { return Data(); }

glm::vec3 QueueController::GetQueuePosition(int k) const {
    if (_listPos.empty())
        return glm::vec3(0.0f);
    // Places are stored back to front, so the head (k = 0) gets the last entry. With 5 places k =
    // 1 gives index 3, while k = 7 gives -3 and is clamped to 0, the back of the line. The empty
    // check above ensures a length of at least 1, which clamp needs for a valid range.
    const int index = std::clamp(_queueLength - 1 - k, 0, _queueLength - 1);
    return _listPos[index];
}

glm::vec3 QueueController::BoardingPos() const {
    return _listPos.empty() ? glm::vec3(0.0f) : _listPos.back();
}

int QueueController::PassengerCount() const {
    return static_cast<int>(Data().size() + _queueWaitingPassenger.size());
}

std::vector<Passenger*> QueueController::WaitingPassengers() const {
    std::vector<Passenger*> out;
    for (const auto& p : _queueWaitingPassenger)
        if (p)
            out.push_back(p.Get());
    return out;
}

void QueueController::LoadLevelData() {
    // Falls by one for each color taken and stops at 0: with 5 places it starts at 4 and reads 3
    // after the first passenger.
    _unassignSlot = _queueLength - 1;
    // Unbound first, so that without a current level Data() falls back to the controller's own
    // queue.
    _queueWaitingData = nullptr;
    _dataOwner.Reset();
    if (GameController* game = GameController::Instance()) {
        if (LevelController* level = game->CurrentLevel()) {
            _queueWaitingData = &level->GetPassengerData();
            _dataOwner = level;
        }
    }
    UpdatePassengerQueue();
    EventManager::EmitEvent(EVENT_TYPE::UPDATE_PASSENGER);
}

void QueueController::UpdatePassengerQueue() {
    if (StandingCount() >= _queueLength)
        return;
    // Without this stop, a call from outside Tick would leave two tick chains running side by
    // side.
    StopTick();
    std::deque<int>& data = Data();
    if (!data.empty()) {
        if (_unassignSlot > 0)
            --_unassignSlot;
        const int color = data.front();
        data.pop_front();
        Passenger* passenger = nullptr;
        // Pooled passengers are held by handle and may be gone by now; dead entries are dropped
        // until a live one turns up.
        while (!passenger && !_passengerPool.empty()) {
            passenger = _passengerPool.front().Get();
            _passengerPool.pop_front();
        }
        if (!passenger && _passenger)
            passenger = _passenger(PasContainer());
        if (passenger) {
            passenger->GameObject()->SetActive(true);
            passenger->Transform().SetParent(PasContainer(), true);
            passenger->Transform().SetAsLastSibling();
            passenger->Transform().SetLocalPosition(glm::vec3(0.0f));
            if (AssetsManager* assets = _assets ? _assets.Get() : AssetsManager::Instance())
                passenger->SetColor(assets->GetPassengerMaterial(color), color);
            _queueWaitingPassenger.push_back(passenger);
        }
    }
    // Sent even when no color was left, and the tick restarts as well, so CHECK_QUEUE keeps coming
    // while the line has room.
    EventManager::EmitEvent(EVENT_TYPE::UPDATE_QUEUE);
    StartTick();
}

void QueueController::StopTick() { StopRoutine(_tick); }

void QueueController::StartTick() { _tick = StartRoutine(Tick()); }

engine::Routine QueueController::Tick() {
    co_await engine::Wait(Configs::BOARDING_INTERVAL);
    // Emitted before the room is measured, so a listener that takes the head out during the event
    // frees a place this same tick can fill.
    EventManager::EmitEvent(EVENT_TYPE::CHECK_QUEUE);
    if (StandingCount() < _queueLength) {
        if (_isSorting && Data().empty()) {
            // A sort with fewer colors left than places never fills the line: it ends at the
            // first tick that finds nothing more to show.
            EndSort();
        } else {
            UpdatePassengerQueue();
        }
    } else if (_isSorting) {
        // A full line ends the sort. With no sort running a full line starts no new tick, and
        // ticking resumes at the next UpdatePassengerQueue call that finds room.
        EndSort();
    }
}

void QueueController::EndSort() {
    // Cleared before the game is asked to go on, because PeakQueue answers nullptr while the flag
    // is set.
    _isSorting = false;
    if (GameController* game = GameController::Instance())
        game->CheckBoardingProgress();
}

Passenger* QueueController::PeakQueue() const {
    if (_isSorting || _queueWaitingPassenger.empty())
        return nullptr;
    return _queueWaitingPassenger.front().Get();
}

Passenger* QueueController::ExtractPassenger() {
    Passenger* head = nullptr;
    while (!head && !_queueWaitingPassenger.empty()) {
        head = _queueWaitingPassenger.front().Get();
        _queueWaitingPassenger.pop_front();
    }
    // Emitted after the removal, so listeners that read PassengerCount see the lower number; it
    // goes out even when nobody was found.
    EventManager::EmitEvent(EVENT_TYPE::UPDATE_PASSENGER);
    return head;
}

void QueueController::DiscardPassenger(Passenger* p) {
    if (!p)
        return;
    // Does not touch the waiting line: the passenger must already be out of it, or the caller
    // clears the line afterwards as both reset methods do.
    _passengerPool.push_back(p);
    p->Transform().SetParent(_pasPoolContainer ? &_pasPoolContainer->Transform() : nullptr, false);
    p->GameObject()->SetActive(false);
}

void QueueController::ResetQueueData() {
    std::deque<int>& data = Data();
    for (auto& handle : _queueWaitingPassenger) {
        if (Passenger* p = handle.Get()) {
            // Colors join the end of the data, head first: data 3, 1 with 2, 5 standing becomes 3,
            // 1, 2, 5.
            data.push_back(p->ColorId());
            DiscardPassenger(p);
        }
    }
    _queueWaitingPassenger.clear();
}

void QueueController::OnSortData() {
    _isSorting = true;
    _unassignSlot = _queueLength - 1;
    GameController* game = GameController::Instance();
    LevelController* level = game ? game->CurrentLevel() : nullptr;
    if (!level)
        return;
    level->SortedPassebgerData();
    _queueWaitingData = &level->GetPassengerData();
    _dataOwner = level;
    // Needs room in the line to get going: on a full line this returns at once and starts no tick
    // that could end the sort.
    UpdatePassengerQueue();
}

void QueueController::ResetData() {
    for (auto& handle : _queueWaitingPassenger)
        if (Passenger* p = handle.Get())
            DiscardPassenger(p);
    _queueWaitingPassenger.clear();
    // Unlike ResetQueueData, the standing colors are not put back, and a level still bound has its
    // own queue emptied here.
    Data().clear();
    // A sort or tick of the level being left must not run into the next one.
    _isSorting = false;
    StopTick();
}
