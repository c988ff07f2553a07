#pragma once
// The root of a level layout. On load it gathers the vehicles (tunnel stock included), sizes
// the cameras to the lot, builds the passenger color sequence, grows the vehicles in and
// announces the level start. It also owns the two booster rules that rewrite the board:
// SHUFFLE (colors rotate among unsent vehicles of equal size) and SORT (the remaining sequence
// is rebuilt around the parked vehicles).
#include "engine/object/component.h"
#include "engine/object/handle.h"

#include <glm/glm.hpp>

#include <deque>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class Vehicle;

class LevelController : public engine::Behaviour {
  public:
    // SORT puts at least this many passengers in front, grouped vehicle by vehicle.
    static constexpr int MAX_COUNT_PASSENGER = 20;
    // A lot narrower than this is framed with the closer camera.
    static constexpr float NARROW_LOT_WIDTH = 17.0f;
    static constexpr float CAMERA_SIZE_NARROW = 17.5f;
    static constexpr float CAMERA_SIZE_WIDE = 18.75f;
    // With more vehicles than this left, the early-win check never holds.
    static constexpr int EARLY_WIN_MAX_VEHICLES = 7;

    // Called once right after the layout is instantiated; ends by emitting LEVEL_START.
    void LoadData();
    // The level's colors, once per seat in vehicle order, scrambled into _passengerData.
    void SetPassengerData();
    // Grows the vehicles in one after another; spotlights the first in a tutorial level.
    void InitVehicle();
    // True when few vehicles are left and none still waits on the lot or in a tunnel.
    bool CheckEarlyWin() const;
    // The first vehicle that has not been sent to a slot, or nullptr.
    Vehicle* GetHighlightTarget() const;
    // The colors not yet shown; the queue reads and consumes this very object.
    std::deque<int>& GetPassengerData() { return _passengerData; }
    // A vehicle released from a tunnel joins the lot's container (world placement kept).
    void AddVehicle(Vehicle* vehicle);
    // A full vehicle has driven off: it leaves the level's list.
    void DiscardVehicle(Vehicle* vehicle);
    // SHUFFLE booster.
    void ShuffleVehicles();
    // SORT booster and the revive: clears the standing line and rebuilds the sequence.
    void SortedPassebgerData();
    // The rebuilt sequence: the parked vehicles' needs, then the next vehicles' until at least
    // MAX_COUNT_PASSENGER are in front, then the rest scrambled.
    std::deque<int>& GetDataEmptySeatsInSlot();

    // The deterministic scramble with this level's _swapRange.
    void ShuffleData(std::vector<int>& data) const { ShuffleData(data, _swapRange); }
    // Passes with steps x, x+1 .. y (or down when x > y never runs: x > y leaves data as is);
    // each pass walks j = 0, step, 2 step .. and swaps j with j + step.
    static void ShuffleData(std::vector<int>& data, glm::ivec2 swapRange);

    // --- the booster rules over plain values, so they can be checked without a scene ---
    struct VehicleState {
        int colorId = 0;
        int seats = 4;
        int emptySeats = 4;
        bool hasSlot = false;  // sent to a slot (driving, parked or leaving)
    };
    // The colors the SHUFFLE booster leaves, index for index: within each seat count 4, 6, 8,
    // 10 the vehicles without a slot rotate their colors by one; the rest keep theirs.
    static std::vector<int> ShuffledColors(const std::vector<VehicleState>& vehicles);
    // The SORT sequence. parked: the ready vehicles in the order they became ready; level:
    // every vehicle of the level in list order, with inParked[i] telling whether level[i] is
    // one of the parked ones.
    static std::deque<int> SortedData(const std::vector<VehicleState>& parked,
                                      const std::vector<VehicleState>& level,
                                      const std::vector<bool>& inParked, glm::ivec2 swapRange);

    // --- read access ---
    std::vector<Vehicle*> ListVehicle() const;
    int TotalPerson() const { return _totalPerson; }
    bool EnableTutorial() const { return _enableTutorial; }
    glm::ivec2 SwapRange() const { return _swapRange; }
    engine::Transform* VehicleContainer() const;
    engine::GameObject* Plane() const { return _plane.Get(); }
    // Width along x of the lot measured at load.
    float BoundWidth() const { return _boundWidth; }

    // --- authoring (the level loader sets these before LoadData) ---
    void Setup(engine::GameObject* vehicleContainer, engine::GameObject* plane,
               glm::ivec2 swapRange, bool enableTutorial);

  private:
    void SwapDataVehicle(Vehicle* a, Vehicle* b);

    engine::Handle<engine::GameObject> _vehicleContainer;
    engine::Handle<engine::GameObject> _plane;
    glm::ivec2 _swapRange{3, 5};
    bool _enableTutorial = false;

    std::vector<engine::Handle<Vehicle>> _listVehicle;
    std::deque<int> _passengerData;
    int _totalPerson = 0;
    float _boundWidth = 0.0f;
};
