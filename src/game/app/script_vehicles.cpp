#include "game/app/script_vehicles.h"

#include "game/board/level_controller.h"
#include "game/board/vehicle.h"

void ScriptVehicles::Observe(LevelController* level) {
    if (!level || level == level_.Get())
        return;
    const std::vector<Vehicle*> vehicles = level->ListVehicle();
    // A layout not filled in yet (its data loads after it is made) is taken once it has cars.
    if (vehicles.empty())
        return;
    level_ = level;
    vehicles_.assign(vehicles.begin(), vehicles.end());
}

Vehicle* ScriptVehicles::At(int n) const {
    if (!level_ || n < 0 || n >= static_cast<int>(vehicles_.size()))
        return nullptr;
    return vehicles_[n].Get();
}
