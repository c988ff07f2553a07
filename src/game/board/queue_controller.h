#pragma once
// The line of passengers beside the slots. Shows the level's passenger colors one at a time at
// the back of a curved line, moves everyone up when the head boards, and keeps a 0.075 s tick
// running while there is room; each tick nudges the game controller's boarding chain.
#include "engine/math/spline.h"
#include "engine/object/handle.h"
#include "engine/routine/routine.h"
#include "game/core/singleton.h"

#include <glm/glm.hpp>

#include <deque>
#include <functional>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class AssetsManager;
class LevelController;
class Passenger;

class QueueController : public Singleton<QueueController> {
  public:
    using PassengerTemplate = std::function<Passenger*(engine::Transform* parent)>;

    // The head passenger, or nullptr when the line is empty or being sorted.
    Passenger* PeakQueue() const;
    // Takes the head out of the line (emits UPDATE_PASSENGER).
    Passenger* ExtractPassenger();
    // Adds the next passenger at the back when there is room, re-targets everyone, (re)starts
    // the tick.
    void UpdatePassengerQueue();
    // Back to the pool.
    void DiscardPassenger(Passenger* p);
    // Rebuilds the line to suit the parked vehicles (SORT booster, revive).
    void OnSortData();
    // Standing passengers' colors go back to the data queue; they go to the pool.
    void ResetQueueData();
    // Place k counted from the head (0 = head).
    glm::vec3 GetQueuePosition(int k) const;

    glm::vec3 BoardingPos() const;
    // Colors not yet shown plus passengers standing; 0 means the level is won.
    int PassengerCount() const;
    // The colors not yet shown: the current level's own passenger data.
    std::deque<int>& QueueWaitingData();
    int UnassignSlot() const { return _unassignSlot; }
    bool IsSorting() const { return _isSorting; }
    int StandingCount() const { return static_cast<int>(_queueWaitingPassenger.size()); }
    // Head first.
    std::vector<Passenger*> WaitingPassengers() const;
    int PoolCount() const { return static_cast<int>(_passengerPool.size()); }
    int QueueLength() const { return _queueLength; }
    bool IsTicking() const { return _tick.IsRunning(); }
    engine::Transform* PasContainer() const;

    // Scene authoring, before the controller's object is first enabled (places are computed
    // on creation).
    void Setup(engine::Transform* pasContainer, engine::Transform* pasPoolContainer,
               PassengerTemplate passenger, engine::Transform* pathContainer, engine::Spline path,
               int queueLength);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void LoadLevelData();
    void ResetData();
    void BuildPlaces();
    engine::Routine Tick();
    void StopTick();
    void StartTick();
    void EndSort();

    // The colors not yet shown belong to the level object; when none is loaded (or it is gone)
    // the controller reads its own empty queue instead of a dead one.
    std::deque<int>& Data();
    const std::deque<int>& Data() const;

    engine::Handle<engine::GameObject> _pasContainer;
    engine::Handle<engine::GameObject> _pasPoolContainer;
    PassengerTemplate _passenger;
    engine::Handle<engine::GameObject> _pathContainer;
    engine::Spline _path;
    int _queueLength = 0;

    engine::Handle<AssetsManager> _assets;
    std::vector<glm::vec3> _listPos;
    std::deque<engine::Handle<Passenger>> _queueWaitingPassenger;
    std::deque<int>* _queueWaitingData = nullptr;
    engine::Handle<LevelController> _dataOwner;
    std::deque<int> _ownData;
    std::deque<engine::Handle<Passenger>> _passengerPool;
    int _unassignSlot = 0;
    bool _isSorting = false;
    engine::RoutineHandle _tick;
};
