/*
 * Holds a stock of vehicles and releases them one at a time onto a spot, whenever a physics check
 * finds that spot empty. CheckVehicle runs shortly after the start and on each OnCheckVehicle
 * event, and SpawnVehicle sends out the front of the list, swings the barrier and refreshes the
 * count.
 */
#include "game/board/tunnel.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "game/board/vehicle.h"
#include "game/core/configs.h"
#include "game/core/event_manager.h"

#include <algorithm>
#include <string>

using engine::Tweens;

void Tunnel::Setup(engine::GameObject* barrie, engine::GameObject* canvas,
                   engine::GameObject* vehicleTargert, std::vector<Vehicle*> vehicles) {
    _barrie = barrie;
    _canvas = canvas;
    _vehicleTargert = vehicleTargert;
    _listVehicle.clear();
    for (Vehicle* v : vehicles)
        _listVehicle.emplace_back(v);
}

std::vector<Vehicle*> Tunnel::ListVehicle() const {
    std::vector<Vehicle*> out;
    for (const auto& v : _listVehicle)
        if (v)
            out.push_back(v.Get());
    return out;
}

void Tunnel::Awake() {
    // The release spot's marker is only there for whoever lays out the level.
    if (_vehicleTargert)
        if (auto* marker = _vehicleTargert->GetComponent<engine::MeshRenderer>())
            marker->SetEnabled(false);
    UpdateVehicleCount();
}

void Tunnel::Start() { StartRoutine(StartUp()); }

engine::Routine Tunnel::StartUp() {
    // The level has counted our vehicles and hidden them by now; fill the spot.
    co_await engine::Wait(0.1);
    CheckVehicle();
}

void Tunnel::OnEnable() { EventManager::OnCheckVehicle.Add(this, &Tunnel::CheckVehicle); }

void Tunnel::OnDisable() { EventManager::OnCheckVehicle.Remove(this, &Tunnel::CheckVehicle); }

void Tunnel::CheckVehicle() {
    if (!_vehicleTargert)
        return;
    // Limited to the vehicle layer, so other colliders near the spot do not block a release.
    const uint32_t mask = engine::World::Current().Layers().GetMask({Configs::LAYER_VEHICLE});
    auto onSpot =
        engine::Physics::OverlapBox(_vehicleTargert->Transform().Position() + OVELAP_OFFSET,
                                    OVELAP_CHECK, Transform().Rotation(), mask);
    // The tunnel's own parts (its solid block) never count as standing on the spot.
    std::erase_if(onSpot, [this](engine::BoxCollider* c) {
        return c->GameObject()->Transform().IsChildOf(&Transform());
    });
    if (onSpot.empty())
        SpawnVehicle();
}

void Tunnel::SpawnVehicle() {
    // Dead handles go first, so the front entry used below is known to be alive.
    std::erase_if(_listVehicle, [](const engine::Handle<Vehicle>& v) { return !v; });
    if (_listVehicle.empty() || !_vehicleTargert)
        return;
    Vehicle* vehicle = _listVehicle.front().Get();
    vehicle->MoveFromTunel(_vehicleTargert->Transform().Position(), Transform().Forward());

    if (_barrie) {
        engine::Transform& arm = _barrie->Transform();
        // A release during an earlier swing would otherwise leave two sets of tweens turning the
        // same arm.
        Tweens::KillAll(arm);
        // Opens in 0.35 s, waits 0.65 s and closes in 0.35 s, 1.35 s in all. The callback tests
        // the handle before using arm, since that reference dies with the barrier object.
        Tweens::LocalRotate(arm, BARIE_ANGLE, 0.35f).OnComplete([&arm, barrie = _barrie] {
            if (barrie)
                Tweens::LocalRotate(arm, glm::vec3(0.0f), 0.35f).SetDelay(0.65f);
        });
    }

    // Must precede the recount, or the vehicle just released would still be included.
    _listVehicle.erase(_listVehicle.begin());
    UpdateVehicleCount();
}

void Tunnel::SetCountLabel(engine::ui::Text* label) {
    _countLabel = label;
    // The label may be attached after the count was made, so the stored text is shown at once.
    if (label)
        label->SetText(_textCount);
}

void Tunnel::UpdateVehicleCount() {
    int count = 0;
    // Counts live handles, not list entries, as vehicles destroyed elsewhere stay listed until the
    // next release.
    for (const auto& v : _listVehicle)
        count += v ? 1 : 0;
    _textCount = std::to_string(count);
    if (engine::ui::Text* label = _countLabel.Get())
        label->SetText(_textCount);
}
