#pragma once
// The gameplay scene's table of shared looks: one vehicle and one clothing material per color
// id, the passengers' skin, the emoji templates and the coin burst. Indexed without checks:
// every color id 0..9 and every emoji index in use must be filled when the scene is built.
#include "engine/render/material.h"
#include "game/board/object_template.h"
#include "game/core/singleton.h"

#include <vector>

class AssetsManager : public Singleton<AssetsManager> {
  public:
    // Clothing of colorId, then the shared skin: the two materials of a passenger.
    std::vector<engine::MaterialPtr> GetPassengerMaterial(int colorId) const;
    // Body and roof of a vehicle of colorId.
    engine::MaterialPtr GetVehicleMaterial(int colorId) const;
    // A new emoji object, unparented; the caller parents and places it.
    engine::GameObject* SpawnEmoji(int index) const;
    // A coin burst at the transform's position.
    void SpawnVFXCoin(engine::Transform* transform) const;

    // Scene authoring.
    void SetPassengerMaterials(std::vector<engine::MaterialPtr> m) {
        _passengerMaterials = std::move(m);
    }
    void SetVehicleMaterials(std::vector<engine::MaterialPtr> m) {
        _vehicleMaterials = std::move(m);
    }
    void SetSkinMaterial(engine::MaterialPtr m) { _skinMaterial = std::move(m); }
    void SetCoinEffect(ObjectTemplate t) { _coinEffect = std::move(t); }
    void SetEmoji(std::vector<ObjectTemplate> t) { _emoji = std::move(t); }

    // The ten colors of the board, by color id, as sRGB hex.
    static const unsigned kColorHex[10];
    static const char* const kColorName[10];

  private:
    std::vector<engine::MaterialPtr> _passengerMaterials;
    std::vector<engine::MaterialPtr> _vehicleMaterials;
    engine::MaterialPtr _skinMaterial;
    ObjectTemplate _coinEffect;
    std::vector<ObjectTemplate> _emoji;
};
