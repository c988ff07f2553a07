#pragma once
// A parking bay beside the queue where one vehicle at a time takes its passengers. Ordinary
// slots are the game controller's row (the first four open at level start); the VIP slot is
// reached only through the portal. A locked slot shows a padlock and an unlock button.
//
//   state    Islock  vehicle  IsReady
//   locked   true    none     false
//   free     false   none     false
//   claimed  false   set      false   (vehicle on its way)
//   ready    false   set      true    (parked, boarding possible)
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "game/core/data_tool.h"

#include <glm/glm.hpp>

#include <utility>

#include <vector>

namespace engine {
class GameObject;
}
class Vehicle;
class WorldSpaceButton;

class BoardingSlot : public engine::Behaviour {
  public:
    // Claims the slot for v; a slot that already holds a vehicle ignores the call.
    void AssignVehicle(Vehicle* v);
    // The vehicle has parked: it is registered for boarding.
    void OnReady();
    // Frees the slot and answers the curve the full vehicle backs out along.
    std::vector<glm::vec3> EjectVehicle();
    void ToggleLock(bool isLock);
    void UnlockSLot();
    // The unlock button's click: opens the unlock offer while the level is being played.
    void OnClickUnlock(WorldSpaceButton* button);

    // World position of the bay's mouth, where paths enter and leave.
    glm::vec3 EntryPos() const;
    bool IsVip() const { return _isVip; }
    // The assigned vehicle (nullptr when free). Named Get... because the class Vehicle would
    // otherwise be hidden inside BoardingSlot.
    Vehicle* GetVehicle() const { return _vehicle.Get(); }
    bool IsReady() const { return _isReady; }
    bool Islock() const { return _islock; }

    engine::GameObject* Entry() const { return _entry.Get(); }
    engine::GameObject* ParkIcon() const { return _parkIcon.Get(); }
    engine::GameObject* LockIcon() const { return _lockIcon.Get(); }
    WorldSpaceButton* BtnUnlock() const { return _btnUnlock.Get(); }
    const DataTool& DataUnlock() const { return _dataUnlock; }

    // Scene authoring.
    void SetEntry(engine::GameObject* entry);
    void SetIcons(engine::GameObject* parkIcon, engine::GameObject* lockIcon);
    // The VIP slot is never locked: marking it shows the park mark and hides the padlock.
    void SetIsVip(bool isVip);
    void SetDataUnlock(DataTool data) { _dataUnlock = std::move(data); }
    void SetBtnUnlock(WorldSpaceButton* button);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    // On RESET: empty and not ready, the unlock button back if one is known.
    void OnReset();

    engine::Handle<engine::GameObject> _entry;
    engine::Handle<engine::GameObject> _parkIcon;
    engine::Handle<engine::GameObject> _lockIcon;
    bool _isVip = false;
    DataTool _dataUnlock;
    engine::Handle<WorldSpaceButton> _btnUnlock;
    engine::Handle<Vehicle> _vehicle;
    bool _isReady = false;
    bool _islock = false;
};
