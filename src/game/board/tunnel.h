#pragma once
// A garage on the lot holding a stack of vehicles. Whenever its release spot is empty it lets
// the next one out (the barrier arm lifts), and its face shows how many are still inside.
// Tunnels are built from level data by TunnelFactory (tunnel_factory.h).
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "engine/routine/routine.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}
class Vehicle;

class Tunnel : public engine::Behaviour {
  public:
    // Half-size of the box tested on the release spot, and its lift off the ground.
    static inline const glm::vec3 OVELAP_CHECK{0.5f, 0.25f, 1.625f};
    static inline const glm::vec3 OVELAP_OFFSET{0.0f, 0.5f, 0.0f};
    // Local angles of the raised barrier arm.
    static inline const glm::vec3 BARIE_ANGLE{0.0f, 0.0f, -90.0f};

    // Releases the next vehicle when no vehicle collider stands on the release spot.
    void CheckVehicle();
    // Lets the first vehicle out onto the release spot; nothing when the tunnel is empty.
    void SpawnVehicle();
    void UpdateVehicleCount();

    // The vehicles still inside, in release order.
    std::vector<Vehicle*> ListVehicle() const;
    // The counter's text.
    const std::string& TextCount() const { return _textCount; }
    // The label on screen that shows TextCount() (kept up to date from then on).
    engine::ui::Text* CountLabel() const { return _countLabel.Get(); }
    void SetCountLabel(engine::ui::Text* label);
    engine::GameObject* Barrie() const { return _barrie.Get(); }
    engine::GameObject* Canvas() const { return _canvas.Get(); }
    engine::GameObject* VehicleTargert() const { return _vehicleTargert.Get(); }

    // Authoring, before the object is first activated.
    void Setup(engine::GameObject* barrie, engine::GameObject* canvas,
               engine::GameObject* vehicleTargert, std::vector<Vehicle*> vehicles);

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine StartUp();

    engine::Handle<engine::GameObject> _barrie;
    engine::Handle<engine::GameObject> _canvas;
    std::string _textCount;
    engine::Handle<engine::ui::Text> _countLabel;
    engine::Handle<engine::GameObject> _vehicleTargert;
    std::vector<engine::Handle<Vehicle>> _listVehicle;
};
