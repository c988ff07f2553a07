#pragma once
// One car or bus of the lot. A tap looks straight ahead: a vehicle in the way gets bumped (the
// tapped one lurches and springs back); a clear way with a free slot sends it along a path into
// that slot, where passengers board seat by seat. A full vehicle pays its seats in coins, backs
// out and drives off the right edge, and is destroyed.
//
// All visible motion (crash lurch, portal sink, tunnel roll-out, grow-in) moves the `_model`
// child; the root carries the collider and only moves when the vehicle really changes place.
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "engine/routine/routine.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace engine {
class BoxCollider;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class Transform;
}  // namespace engine
class BoardingSlot;
class Key;
class Passenger;

class Vehicle : public engine::Behaviour {
  public:
    // Units per second along a path (reversing goes at half).
    static constexpr float SPEED = 25.0f;
    // Degrees of the wobble of a bumped vehicle.
    static constexpr float ROTATE_CRASH = 15.0f;
    // Speed of the crash lurch and of the spring back.
    static constexpr float CRASH_SPEED = 16.25f;
    // The tap's box cast starts this far above the vehicle's position.
    static inline const glm::vec3 BOX_CAST_OFFSET{0.0f, 0.5f, 0.0f};
    // A vehicle leaving the board drives to this x, off the right edge.
    static constexpr float EXIT_X = 15.0f;

    // The tap: crash into a blocker, or set off towards the first free slot.
    void OnSelectMove();
    // Seats p and squashes the body when it sits; the last seat dispatches the vehicle.
    // Ignored once dispatched.
    void BoardPassenger(Passenger* p);
    int GetEmptySeats() const;
    // Level start: the body grows in after delay x 0.01 s.
    void ScaleUp(float delay);
    // SHUFFLE: takes colorId at once and cycles the body through the next colors.
    void ShuffleColor(int colorId);
    // VIP booster: the root jumps to the slot while the body sinks and rises there.
    void EnterPortal(BoardingSlot* slot);
    // Released from a tunnel: the root stands on target at once, the body rolls out of the mouth.
    void MoveFromTunel(glm::vec3 target, glm::vec3 forward);
    // Moves the body (not the root or its collider) to the highlight layer or back.
    void ToggleHighlight(bool on);
    void UpdateMaterial();
    void UpdateMaterial(int colorId);
    // Nothing when an emoji is already showing.
    void ShowEmoji(int index);
    // Passengers back to the pool, out of the level's list, object destroyed.
    void DiscardVehicle();
    void SetActiveTrail(bool active);
    // The bumped vehicle's wobble and emoji; only when it is not busy animating.
    void OnImpact();
    // Passengers aboard go back to the queue's pool (also on RESET).
    void ReturnPassenger();

    int ColorId() const { return _colorID; }
    int TotalSeats() const { return _totalSeat; }
    engine::MeshRenderer* Model() const { return _model.Get(); }
    engine::BoxCollider* Collider() const { return _boxCollider.Get(); }
    bool Interactable() const { return _interactable; }
    // The slot it was sent to (nullptr on the lot or in a tunnel). Named Get... because the
    // class BoardingSlot would otherwise be hidden inside Vehicle.
    BoardingSlot* GetBoardingSlot() const { return _boardingSlot.Get(); }
    bool IsDispatched() const { return _isDispatched; }

    // Read access for the scene, the tutorial and tests.
    engine::GameObject* Roof() const { return _roof.Get(); }
    engine::GameObject* Arrow() const { return _arrow.Get(); }
    engine::Transform* PassengerContainer() const;
    engine::ParticleSystem* Trail() const { return _trail.Get(); }
    Key* GetKey() const { return _key.Get(); }
    engine::GameObject* Emoji() const { return _emoji.Get(); }
    std::vector<Passenger*> ListPassenger() const;
    glm::vec3 OrginRotate() const { return _orginRotate; }

    // Authoring, before the object is first activated (creation reads the model and collider).
    void Setup(int colorId, int totalSeat, engine::MeshRenderer* model, engine::GameObject* roof,
               engine::GameObject* arrow, engine::Transform* passengerContainer,
               engine::ParticleSystem* trail, Key* key);
    void SetColorId(int colorId) { _colorID = colorId; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void CheckMove(engine::BoxCollider* collider);
    void ShowObstructed(glm::vec3 crash, Vehicle* blocker);
    static glm::vec3 FindColliderOffset(glm::vec3 target, glm::vec3 origin, float offset);
    void GetBoardingPath();
    void FollowPath(const std::vector<glm::vec3>& path, bool isReverse,
                    std::function<void()> callback);
    void BoardingEffect();
    void DispatchVehicle();
    engine::Routine DispatchRoutine(double wait);
    void RewardCoin();
    void ExitPortal();
    engine::Routine ShuffleColorRoutine(int baseColor);
    void RemoveKey();
    // Stops the tweens of the body only (the root's own motion goes on).
    void KillModelTweens();

    int _colorID = 0;
    int _totalSeat = 4;
    engine::Handle<engine::MeshRenderer> _model;
    engine::Handle<engine::GameObject> _roof;
    engine::Handle<engine::GameObject> _arrow;
    engine::Handle<engine::GameObject> _passengerContainer;
    engine::Handle<engine::ParticleSystem> _trail;
    engine::Handle<Key> _key;

    std::vector<engine::Handle<Passenger>> _listPassenger;
    engine::Handle<engine::BoxCollider> _boxCollider;
    glm::vec3 _orginRotate{0.0f};
    engine::Handle<engine::GameObject> _emoji;
    bool _interactable = true;
    engine::Handle<BoardingSlot> _boardingSlot;
    bool _isDispatched = false;
};
