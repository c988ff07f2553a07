/*
 * Hands out the board's shared materials by colour id and spawns its emoji and coin effects
 * through stored callables.
 */
#include "game/board/assets_manager.h"

#include "engine/object/game_object.h"

// Indexed by the same id as kColorName: entry 3 is 0xF7CE2A and "yellow".
const unsigned AssetsManager::kColorHex[10] = {0xE5484D, 0x3E7BFA, 0x3DB54A, 0xF7CE2A, 0xF7862A,
                                               0x8E4EC6, 0xF76FB2, 0x1FC8D6, 0x9A6B3F, 0xF4F4F0};
const char* const AssetsManager::kColorName[10] = {"red",    "blue", "green", "yellow", "orange",
                                                   "purple", "pink", "cyan",  "brown",  "white"};

// The colour material comes first, then the skin shared by all colours; colorId must be a valid
// index.
std::vector<engine::MaterialPtr> AssetsManager::GetPassengerMaterial(int colorId) const {
    return {_passengerMaterials[colorId], _skinMaterial};
}

engine::MaterialPtr AssetsManager::GetVehicleMaterial(int colorId) const {
    return _vehicleMaterials[colorId];
}

engine::GameObject* AssetsManager::SpawnEmoji(int index) const { return _emoji[index](nullptr); }

// The effect is spawned even with a null transform; it is then just not moved.
void AssetsManager::SpawnVFXCoin(engine::Transform* transform) const {
    engine::GameObject* effect = _coinEffect(nullptr);
    if (effect && transform)
        effect->Transform().SetPosition(transform->Position());
}
