/*
 * Prepares a level for play and keeps the passenger colors matched to the vehicles' seats.
 * LoadData gathers the vehicles first, because the color sequence, the camera size and the
 * growing-in are all worked out from that list. During play the list shrinks through
 * DiscardVehicle, while the boosters either pass colors between vehicles or rebuild the sequence.
 * SORT runs its live vehicles through the static SortedData, whereas SHUFFLE repeats the rule of
 * ShuffledColors on the vehicles themselves, so those two must be changed together.
 */
#include "game/board/level_controller.h"

#include "engine/core/log.h"
#include "engine/math/bounds.h"
#include "engine/object/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "game/board/camera_controller.h"
#include "game/board/game_controller.h"
#include "game/board/queue_controller.h"
#include "game/board/tunnel.h"
#include "game/board/vehicle.h"
#include "game/core/configs.h"
#include "game/core/event_manager.h"
#include "game/ui/sfx_manager.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Vehicles are grouped by these sizes; one with any other seat count would keep its color in a
// shuffle.
constexpr std::array<int, 4> kShuffleSeats{4, 6, 8, 10};

void Extend(engine::Bounds& bound, Vehicle* v) {
    if (engine::MeshRenderer* model = v->Model())
        bound.Encapsulate(model->WorldBounds());
}

}  // namespace

void LevelController::Setup(engine::GameObject* vehicleContainer, engine::GameObject* plane,
                            glm::ivec2 swapRange, bool enableTutorial) {
    _vehicleContainer = vehicleContainer;
    _plane = plane;
    _swapRange = swapRange;
    _enableTutorial = enableTutorial;
}

engine::Transform* LevelController::VehicleContainer() const {
    return _vehicleContainer ? &_vehicleContainer->Transform() : nullptr;
}

// Returns a fresh copy without the vehicles that no longer exist, so its indices can differ from
// those of _listVehicle.
std::vector<Vehicle*> LevelController::ListVehicle() const {
    std::vector<Vehicle*> out;
    out.reserve(_listVehicle.size());
    for (const auto& v : _listVehicle)
        if (v)
            out.push_back(v.Get());
    return out;
}

// --- level start ---------------------------------------------------------------------------

void LevelController::LoadData() {
    _listVehicle.clear();
    _totalPerson = 0;
    if (_plane)
        _plane->SetActive(false);

    // The bound starts as the point at the origin, so a lot off to one side still counts the
    // distance back to the middle of the screen.
    engine::Bounds bound;
    // Only direct children are looked at, and their sibling order becomes the list order, which in
    // turn decides the passenger order. A tunnel adds its whole stock at its own place among the
    // siblings.
    if (engine::Transform* container = VehicleContainer()) {
        for (engine::Transform* child : container->Children()) {
            engine::GameObject* object = child->GameObject();
            if (Tunnel* tunnel = object->GetComponent<Tunnel>()) {
                for (Vehicle* v : tunnel->ListVehicle()) {
                    _listVehicle.emplace_back(v);
                    _totalPerson += v->TotalSeats();
                    v->Transform().SetLocalScale(glm::vec3(0.0f));
                    Extend(bound, v);
                }
            } else if (Vehicle* v = object->GetComponent<Vehicle>()) {
                _listVehicle.emplace_back(v);
                Extend(bound, v);
                _totalPerson += v->TotalSeats();
            }
        }
    }

    // The origin is part of the bound, so a lot reaching from x = 4 to x = 14 measures 14, not 10,
    // and gets the narrow camera size. A width of exactly 17 gets the wide one.
    _boundWidth = bound.Size().x;
    if (CameraController* cameras = CameraController::Instance())
        cameras->SetSizeCam(_boundWidth < NARROW_LOT_WIDTH ? CAMERA_SIZE_NARROW : CAMERA_SIZE_WIDE);
    engine::Log::Warn("==============> bound {0}", _boundWidth);

    // The sequence needs the finished vehicle list, and LEVEL_START goes out last so that its
    // listeners find the sequence filled.
    SetPassengerData();
    InitVehicle();
    EventManager::EmitEvent(EVENT_TYPE::LEVEL_START);
}

// A 4-seater of color 2 followed by a 6-seater of color 5 gives four 2s and six 5s before the
// scramble. The result is appended to _passengerData, which therefore has to be empty beforehand.
void LevelController::SetPassengerData() {
    std::vector<int> data;
    data.reserve(_totalPerson);
    for (Vehicle* v : ListVehicle())
        data.insert(data.end(), v->TotalSeats(), v->ColorId());
    ShuffleData(data);
    for (int color : data)
        _passengerData.push_back(color);
}

void LevelController::InitVehicle() {
    std::vector<Vehicle*> vehicles = ListVehicle();
    for (size_t i = 0; i < vehicles.size(); ++i)
        vehicles[i]->ScaleUp(static_cast<float>(i));
    if (_enableTutorial && !vehicles.empty())
        if (GameController* game = GameController::Instance())
            game->HighlightTarget(vehicles[0], true);
}

// Nothing here is random, so equal input gives equal output. With steps 3 to 5, 0 0 0 0 1 1 1 1
// becomes 0 0 0 1 1 1 0 1 after step 3 and 1 0 0 1 0 1 0 1 after step 4; step 5 compares two equal
// colors and changes nothing. A zero in the range, or x above y, leaves the data as it is.
void LevelController::ShuffleData(std::vector<int>& data, glm::ivec2 swapRange) {
    const int x = swapRange.x;
    const int y = swapRange.y;
    if (x == 0 || y == 0 || x > y)
        return;
    const int length = static_cast<int>(data.size());
    int step = x;
    for (int pass = x; pass <= y; ++pass) {
        // A step below 1 would never advance (or would index before the array): such passes
        // are skipped.
        if (step >= 1)
            for (int j = 0; j < length - step; j += step)
                if (data[j] != data[j + step])
                    std::swap(data[j], data[j + step]);
        step += x < y ? 1 : -1;
    }
}

// --- state of play -------------------------------------------------------------------------

bool LevelController::CheckEarlyWin() const {
    // Seven vehicles still qualify, eight do not. An empty list gives true, because all_of holds
    // when there is nothing to test.
    std::vector<Vehicle*> vehicles = ListVehicle();
    if (static_cast<int>(vehicles.size()) > EARLY_WIN_MAX_VEHICLES)
        return false;
    return std::all_of(vehicles.begin(), vehicles.end(), [](Vehicle* v) {
        return v->IsDispatched() || v->GetBoardingSlot() != nullptr;
    });
}

Vehicle* LevelController::GetHighlightTarget() const {
    for (Vehicle* v : ListVehicle())
        if (!v->GetBoardingSlot())
            return v;
    return nullptr;
}

// Only the parent changes: tunnel stock has been in _listVehicle since LoadData, so adding it
// again would count it twice.
void LevelController::AddVehicle(Vehicle* vehicle) {
    if (vehicle && _vehicleContainer)
        vehicle->Transform().SetParent(&_vehicleContainer->Transform(), true);
}

// Handles whose vehicle is already gone are dropped in the same pass.
void LevelController::DiscardVehicle(Vehicle* vehicle) {
    std::erase_if(_listVehicle,
                  [vehicle](const engine::Handle<Vehicle>& v) { return !v || v.Get() == vehicle; });
}

// --- SHUFFLE -------------------------------------------------------------------------------

std::vector<int> LevelController::ShuffledColors(const std::vector<VehicleState>& vehicles) {
    std::vector<int> colors;
    colors.reserve(vehicles.size());
    for (const VehicleState& v : vehicles)
        colors.push_back(v.colorId);
    for (int seats : kShuffleSeats) {
        std::vector<size_t> group;
        for (size_t i = 0; i < vehicles.size(); ++i)
            if (!vehicles[i].hasSlot && vehicles[i].seats == seats)
                group.push_back(i);
        // Neighbor swaps carry the first color to the end: 1 2 3 becomes 2 1 3, then 2 3 1.
        // Writing i + 1 < size keeps an empty group from wrapping the unsigned size below zero.
        for (size_t i = 0; i + 1 < group.size(); ++i)
            std::swap(colors[group[i]], colors[group[i + 1]]);
    }
    return colors;
}

void LevelController::ShuffleVehicles() {
    if (SFXManager* sfx = SFXManager::Instance())
        sfx->PlaySound(Configs::SOUND_INDEX::TOOL_SHUFFLE);
    std::vector<Vehicle*> vehicles = ListVehicle();
    for (int seats : kShuffleSeats) {
        std::vector<Vehicle*> group;
        for (Vehicle* v : vehicles)
            if (!v->GetBoardingSlot() && v->TotalSeats() == seats)
                group.push_back(v);
        // Each swap has to see the colors left by the one before, so the rotation works only if
        // ColorId returns the new color as soon as ShuffleColor has run.
        for (size_t i = 0; i + 1 < group.size(); ++i)
            SwapDataVehicle(group[i], group[i + 1]);
    }
}

void LevelController::SwapDataVehicle(Vehicle* a, Vehicle* b) {
    const int colorA = a->ColorId();
    a->ShuffleColor(b->ColorId());
    b->ShuffleColor(colorA);
}

// --- SORT ----------------------------------------------------------------------------------

void LevelController::SortedPassebgerData() {
    // The rebuilt sequence has one color for each empty seat, so passengers left standing would
    // come on top of it; the line is cleared first.
    if (QueueController* queue = QueueController::Instance())
        queue->ResetQueueData();
    GetDataEmptySeatsInSlot();
}

std::deque<int> LevelController::SortedData(const std::vector<VehicleState>& parked,
                                            const std::vector<VehicleState>& level,
                                            const std::vector<bool>& inParked,
                                            glm::ivec2 swapRange) {
    std::vector<const VehicleState*> front;
    std::vector<const VehicleState*> rest;
    int sum = 0;
    // Parked vehicles go in front even when their needs already exceed MAX_COUNT_PASSENGER.
    for (const VehicleState& v : parked) {
        front.push_back(&v);
        sum += v.emptySeats;
    }
    for (size_t i = 0; i < level.size(); ++i) {
        if (i < inParked.size() && inParked[i])
            continue;
        // The sum is tested before the vehicle is added, so a vehicle is never split. With 8 seats
        // open in the slots, the next vehicles needing 6 and 8 bring the sum to 14 and then 22,
        // and the one after them goes to the rest.
        if (sum < MAX_COUNT_PASSENGER) {
            front.push_back(&level[i]);
            sum += level[i].emptySeats;
        } else {
            rest.push_back(&level[i]);
        }
    }

    // Only the tail is scrambled, which leaves the front grouped by vehicle. The clamp to zero
    // matters because a negative count would turn into a huge unsigned one in insert.
    std::vector<int> tail;
    for (const VehicleState* v : rest)
        tail.insert(tail.end(), std::max(0, v->emptySeats), v->colorId);
    ShuffleData(tail, swapRange);

    std::deque<int> out;
    for (const VehicleState* v : front)
        out.insert(out.end(), std::max(0, v->emptySeats), v->colorId);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

std::deque<int>& LevelController::GetDataEmptySeatsInSlot() {
    auto stateOf = [](Vehicle* v) {
        return VehicleState{v->ColorId(), v->TotalSeats(), v->GetEmptySeats(),
                            v->GetBoardingSlot() != nullptr};
    };
    std::vector<Vehicle*> parkedVehicles;
    if (GameController* game = GameController::Instance())
        parkedVehicles = game->ListBoarding();
    std::vector<VehicleState> parked;
    for (Vehicle* v : parkedVehicles)
        parked.push_back(stateOf(v));
    std::vector<VehicleState> level;
    std::vector<bool> inParked;
    // Vehicles still driving to a slot are not in ListBoarding yet, so they count as level
    // vehicles here.
    for (Vehicle* v : ListVehicle()) {
        level.push_back(stateOf(v));
        inParked.push_back(std::find(parkedVehicles.begin(), parkedVehicles.end(), v) !=
                           parkedVehicles.end());
    }
    std::deque<int> rebuilt = SortedData(parked, level, inParked, _swapRange);
    // The deque is refilled in place rather than replaced, since the queue works on this same
    // object.
    _passengerData.clear();
    _passengerData.insert(_passengerData.end(), rebuilt.begin(), rebuilt.end());
    return _passengerData;
}
