#include "game/board/boarding_slot.h"

#include "engine/object/game_object.h"
#include "engine/prefs/preference_store.h"
#include "game/board/game_controller.h"
#include "game/board/vehicle.h"
#include "game/board/world_space_button.h"
#include "game/core/event_manager.h"
#include "game/core/pending_rewards.h"
#include "game/core/utils.h"
#include "game/ui/ui_manager.h"

void BoardingSlot::SetEntry(engine::GameObject* entry) { _entry = entry; }

void BoardingSlot::SetIcons(engine::GameObject* parkIcon, engine::GameObject* lockIcon) {
    _parkIcon = parkIcon;
    _lockIcon = lockIcon;
}

void BoardingSlot::SetBtnUnlock(WorldSpaceButton* button) { _btnUnlock = button; }

glm::vec3 BoardingSlot::EntryPos() const {
    return _entry ? _entry->Transform().Position() : Transform().Position();
}

void BoardingSlot::AssignVehicle(Vehicle* v) {
    if (_vehicle)
        return;
    _vehicle = v;
    _isReady = false;
    if (GameController* game = GameController::Instance())
        game->CheckWarning();
}

void BoardingSlot::OnReady() {
    _isReady = true;
    if (GameController* game = GameController::Instance())
        game->RegisterVehicle(_vehicle.Get());
}

std::vector<glm::vec3> BoardingSlot::EjectVehicle() {
    _isReady = false;
    glm::vec3 entry = EntryPos();
    // Bay, mouth, then 3 units toward negative x at height 0: a mouth at (2, 0, 5) ends the curve
    // at (-1, 0, 5).
    std::vector<glm::vec3> curve = Utils::SmoothCorner(
        {Transform().Position(), entry, glm::vec3(entry.x - 3.0f, 0.0f, entry.z)});
    GameController* game = GameController::Instance();
    if (game)
        game->UnregisterVehicle(_vehicle.Get());
    // Dropped after UnregisterVehicle, which needs the pointer, and before CheckWarning, which
    // must count this slot as free.
    _vehicle.Reset();
    if (game)
        game->CheckWarning();
    return curve;
}

void BoardingSlot::SetIsVip(bool isVip) {
    _isVip = isVip;
    if (_isVip)
        ToggleLock(false);
}

// Clears the ready flag too, but leaves an assigned vehicle in place.
void BoardingSlot::ToggleLock(bool isLock) {
    _isReady = false;
    // The VIP bay is never locked: no padlock shows in it, whatever the caller asks.
    _islock = isLock && !_isVip;
    isLock = _islock;
    if (_lockIcon)
        _lockIcon->SetActive(isLock);
    if (_parkIcon)
        _parkIcon->SetActive(!isLock);
}

void BoardingSlot::UnlockSLot() {
    if (_btnUnlock)
        _btnUnlock->GameObject()->SetActive(false);
    ToggleLock(false);
}

void BoardingSlot::OnClickUnlock(WorldSpaceButton* button) {
    GameController* game = GameController::Instance();
    UIManager* ui = UIManager::Instance();
    if (!game || !game->IsPlaying() || !ui || ui->IsShowPopup())
        return;
    engine::Handle<BoardingSlot> self(this);
    engine::Handle<WorldSpaceButton> pressed(button);
    // The bay is owed from the moment it is earned (the video's end, the coins' charge) until
    // it opens here; a close in between opens it at the next level start.
    ui->ShowToolView(
        _dataUnlock,
        [self, pressed](bool success) {
            if (!success || !self)
                return;
            self->_btnUnlock = pressed;
            if (pressed)
                pressed->GameObject()->SetActive(false);
            self->ToggleLock(false);
            PendingRewards::PaySlot();
            // The bought bay is free at once: with every other bay claimed, taps were refused,
            // and nothing else would work that out again before a car leaves.
            if (GameController* game = GameController::Instance())
                game->CheckWarning();
        },
        [] { PendingRewards::OweSlot(); });
}

void BoardingSlot::OnEnable() { EventManager::OnReset.Add(this, &BoardingSlot::OnReset); }

void BoardingSlot::OnDisable() { EventManager::OnReset.Remove(this, &BoardingSlot::OnReset); }

void BoardingSlot::OnReset() {
    _vehicle.Reset();
    _isReady = false;
    if (_btnUnlock)
        _btnUnlock->GameObject()->SetActive(true);
}
