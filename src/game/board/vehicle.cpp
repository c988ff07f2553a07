/*
 * Runs one vehicle from the tap to its exit. A tap sweeps the collider forward: a hit makes the
 * body lurch into the blocker and back, a clear way sends the vehicle along a path to an empty
 * slot, where passengers fill it until it backs out, pays coins and is destroyed. The root carries
 * the collider and the logical position, while the body under it is tweened on its own for
 * lurches, portals, tunnel release and growing. A shared interactable flag is dropped when a move
 * or animation claims the vehicle, so taps and impacts are ignored meanwhile. Tween callbacks hold
 * handles and test them, because the objects may be gone when a tween ends.
 */
#include "game/board/vehicle.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "game/board/assets_manager.h"
#include "game/board/boarding_slot.h"
#include "game/board/color_symbol.h"
#include "game/board/game_controller.h"
#include "game/board/key.h"
#include "game/board/level_controller.h"
#include "game/board/passenger.h"
#include "game/board/path_finder.h"
#include "game/board/queue_controller.h"
#include "game/board/vehicle_factory.h"
#include "game/core/configs.h"
#include "game/core/event_manager.h"
#include "game/core/game_layers.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"
#include "game/services/sdk_manager.h"
#include "game/ui/sfx_manager.h"
#include "game/ui/ui_manager.h"

#include <glm/gtc/quaternion.hpp>

using engine::Ease;
using engine::Tweens;

namespace {

constexpr float kBoxCastDistance = 1000.0f;

void PlaySound(Configs::SOUND_INDEX sound) {
    if (SFXManager* sfx = SFXManager::Instance())
        sfx->PlaySound(sound);
}

// Builds a rotation from yaw and pitch only, so roll is always zero. Forward (1, 0, 0) gives yaw
// atan2(1, 0) = 90 degrees and pitch 0.
glm::quat FacingRotation(glm::vec3 forward) {
    // A zero vector cannot be normalized, so it yields the identity rotation.
    if (glm::length(forward) < 1e-5f)
        return glm::quat(1, 0, 0, 0);
    // World is left-handed (+z forward): yaw from +z towards +x.
    glm::vec3 f = glm::normalize(forward);
    float yaw = glm::degrees(std::atan2(f.x, f.z));
    float horizontal = std::sqrt(f.x * f.x + f.z * f.z);
    // Y is negated, so a direction pointing upwards gets a negative pitch.
    float pitch = glm::degrees(std::atan2(-f.y, horizontal));
    return engine::Transform::EulerToQuat({pitch, yaw, 0.0f});
}

}  // namespace

// --- authoring and lifecycle -------------------------------------------------------------

void Vehicle::Setup(int colorId, int totalSeat, engine::MeshRenderer* model,
                    engine::GameObject* roof, engine::GameObject* arrow,
                    engine::Transform* passengerContainer, engine::ParticleSystem* trail,
                    Key* key) {
    _colorID = colorId;
    _totalSeat = totalSeat;
    _model = model;
    _roof = roof;
    _arrow = arrow;
    // The container is kept as a handle to its object; PassengerContainer() turns it back into a
    // transform, or nullptr when there is none.
    _passengerContainer = passengerContainer ? passengerContainer->GameObject() : nullptr;
    _trail = trail;
    _key = key;
}

// Reads the body's angles, so _model has to be set before this runs for them to be recorded.
void Vehicle::Awake() {
    _listPassenger.clear();
    _boxCollider = GameObject()->GetComponent<engine::BoxCollider>();
    if (_model) {
        glm::vec3 angles = _model->Transform().EulerAngles();
        // The body's world yaw and roll at this moment, with pitch dropped. OnImpact rocks around
        // these angles and ends on them.
        _orginRotate = glm::vec3(0.0f, angles.y, angles.z);
    }
    glm::vec3 p = Transform().LocalPosition();
    Transform().SetLocalPosition({p.x, 0.0f, p.z});
}

// Listens for the reset only while enabled; OnDisable must remove the same method, or the event
// would keep calling a vehicle that is out of play.
void Vehicle::OnEnable() { EventManager::OnReset.Add(this, &Vehicle::ReturnPassenger); }

void Vehicle::OnDisable() { EventManager::OnReset.Remove(this, &Vehicle::ReturnPassenger); }

engine::Transform* Vehicle::PassengerContainer() const {
    return _passengerContainer ? &_passengerContainer->Transform() : nullptr;
}

// Skips passengers that no longer exist, so the result can be shorter than the count
// GetEmptySeats() works from.
std::vector<Passenger*> Vehicle::ListPassenger() const {
    std::vector<Passenger*> out;
    for (const auto& p : _listPassenger)
        if (p)
            out.push_back(p.Get());
    return out;
}

// A seat counts as taken once BoardPassenger accepts the passenger, not when they sit down: 4
// seats with 3 entries leave 1, even if all three are still walking.
int Vehicle::GetEmptySeats() const { return _totalSeat - static_cast<int>(_listPassenger.size()); }

void Vehicle::KillModelTweens() {
    if (_model)
        Tweens::KillAll(_model->GameObject());
}

// --- the tap -------------------------------------------------------------------------------

void Vehicle::OnSelectMove() {
    // Sent before the checks below, so a tap on a vehicle that cannot move counts as well.
    QuillfenSDK::SDKManager::AddFirstTrackingEvent("First_tap");
    if (!_interactable || !_boxCollider)
        return;
    engine::World& world = engine::World::Current();
    const uint32_t mask = world.Layers().GetMask({Configs::LAYER_VEHICLE});
    const engine::Transform& t = Transform();
    engine::RaycastHit hit;
    // The box is the collider's own size, unscaled, swept straight ahead.
    bool blocked = engine::Physics::BoxCast(
        t.Position() + BOX_CAST_OFFSET, _boxCollider->Size() * 0.5f, t.Forward(), hit, t.Rotation(),
        kBoxCastDistance, mask, _boxCollider.Get());
    // A clear sweep only means that no collider on the vehicle layer is ahead; GetBoardingPath
    // still needs a slot and a way out.
    if (blocked)
        CheckMove(hit.collider);
    else
        GetBoardingPath();
}

// Turns the collider that was hit into a crash point: the flat distance to its closest point, laid
// out along our own forward. From (0, 0, 0) facing +z with the closest point at (0.5, 0, 4), d is
// about 4.03 and the crash point is (0, 0, 4.03).
void Vehicle::CheckMove(engine::BoxCollider* collider) {
    if (!collider)
        return;
    Vehicle* blocker = collider->GameObject()->GetComponent<Vehicle>();
    // Solid scenery on the vehicle layer, such as a tunnel's block, has no Vehicle: the tap ends
    // here without a lurch.
    if (!blocker)
        return;
    const glm::vec3 position = Transform().Position();
    glm::vec3 closest = engine::Physics::ClosestPoint(*collider, position);
    // Heights are levelled so that the distance is purely horizontal.
    closest.y = position.y;
    float d = glm::distance(closest, position);
    ShowObstructed(position + Transform().Forward() * d, blocker);
}

// Gives the point on the line from origin to target that stops offset short of target. With origin
// at z = 0, target at z = 5 and offset 1.5, the factor is 3.5 / 5 = 0.7 and the result is z = 3.5.
glm::vec3 Vehicle::FindColliderOffset(glm::vec3 target, glm::vec3 origin, float offset) {
    glm::vec3 delta = target - origin;
    float length = glm::length(delta);
    // Touching the blocker already: there is no room to lurch, so stay put.
    if (length < 1e-5f)
        return origin;
    return origin + delta * ((length - offset) / length);
}

// Only the body lurches. The root and its collider stay put, so sweeps by other vehicles still
// find this one in its place.
void Vehicle::ShowObstructed(glm::vec3 crash, Vehicle* blocker) {
    if (!_model)
        return;
    // Half the collider's length is held back so that the nose, not the centre, reaches the crash
    // point.
    const float halfLength = _boxCollider ? _boxCollider->Size().z * 0.5f : 0.0f;
    glm::vec3 target = FindColliderOffset(crash, Transform().Position(), halfLength);
    KillModelTweens();
    engine::Handle<Vehicle> self(this);
    engine::Handle<Vehicle> other(blocker);
    Tweens::Move(_model->Transform(), target, CRASH_SPEED)
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .OnComplete([self, other, crash] {
            if (!self)
                return;
            Utils::Vibrate(100);
            if (GameController* game = GameController::Instance())
                game->ShowImpactEffect(crash);
            if (other)
                other->OnImpact();
            // Local zero is the body's resting place under the root, wherever the root stands.
            if (self->_model)
                Tweens::LocalMove(self->_model->Transform(), glm::vec3(0.0f), CRASH_SPEED)
                    .SetSpeedBased()
                    .SetEase(Ease::OutSine);
        });
}

// A vehicle that is driving off, growing in or shuffling does not react, so its running tweens are
// left alone.
void Vehicle::OnImpact() {
    if (!_interactable || !_model)
        return;
    ShowEmoji(0);
    KillModelTweens();
    engine::Transform& model = _model->Transform();
    // Rocks to one side, to the other and back to rest, 0.1 s each, 0.3 s in all.
    Tweens::Sequence()
        .Append(Tweens::Rotate(model, _orginRotate + glm::vec3(0, 0, -ROTATE_CRASH), 0.1f)
                    .SetEase(Ease::OutSine))
        .Append(Tweens::Rotate(model, _orginRotate + glm::vec3(0, 0, ROTATE_CRASH), 0.1f)
                    .SetEase(Ease::OutSine))
        .Append(Tweens::Rotate(model, _orginRotate, 0.1f).SetEase(Ease::OutBack));
}

// --- driving to a slot ---------------------------------------------------------------------

void Vehicle::GetBoardingPath() {
    // Every way to fail comes before the first change of state: without a free slot or a path
    // finder ahead the vehicle stays tappable where it is.
    GameController* game = GameController::Instance();
    BoardingSlot* slot = game ? game->GetEmptySlot() : nullptr;
    if (!slot)
        return;
    const glm::vec3 position = Transform().Position();
    const glm::vec3 forward = Transform().Forward();
    // The nearest collider straight ahead other than our own: the origin sits on the floor of
    // our own box, which a ray must not count as a way out.
    PathFinder* finder = nullptr;
    glm::vec3 staging(0.0f);
    // The loop ends at the first foreign collider, so it relies on the hits coming nearest first.
    // If that collider carries no PathFinder, the tap does nothing.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(position, forward)) {
        if (hit.collider == _boxCollider.Get())
            continue;
        finder = hit.collider->GameObject()->GetComponent<PathFinder>();
        // The point where the ray meets the path finder's collider is handed to GeneratePath as
        // the staging point.
        staging = hit.point;
        break;
    }
    if (!finder)
        return;

    _interactable = false;
    // The collider goes off before CHECK_VEHICLE is emitted, so a handler that tests the lot does
    // not find this vehicle still standing on its old spot.
    if (_boxCollider)
        _boxCollider->SetEnabled(false);
    std::vector<glm::vec3> path = finder->GeneratePath(slot, &Transform(), staging);

    // Kept for DispatchRoutine, which asks this slot for the way out.
    _boardingSlot = slot;
    EventManager::EmitEvent(EVENT_TYPE::CHECK_VEHICLE);
    slot->AssignVehicle(this);
    if (_arrow)
        _arrow->SetActive(false);
    ToggleHighlight(false);
    RemoveKey();
    PlaySound(Configs::SOUND_INDEX::VEHICLE_MOVE);

    engine::Handle<Vehicle> self(this);
    engine::Handle<BoardingSlot> target(slot);
    // The slot becomes ready only after the drive and the 0.1 s turn to the boarding angle; the
    // roof is hidden as soon as the drive ends.
    FollowPath(path, false, [self, target] {
        if (!self)
            return;
        Tweens::Rotate(self->Transform(), Configs::DEF_BOARD_ANGLE, 0.1f).OnComplete([target] {
            if (target)
                target->OnReady();
        });
        if (self->_roof)
            self->_roof->SetActive(false);
    });
}

// Drives the root along the path at a set speed rather than for a set time. In reverse it runs at
// half speed, without the trail, and looks along -z so that the nose points away from the motion.
// An empty callback is allowed.
void Vehicle::FollowPath(const std::vector<glm::vec3>& path, bool isReverse,
                         std::function<void()> callback) {
    SetActiveTrail(!isReverse);
    Tweens::MovePath(Transform(), path, isReverse ? SPEED * 0.5f : SPEED, engine::PathType::Linear,
                     20)
        .SetSpeedBased()
        .SetEase(isReverse ? Ease::OutSine : Ease::Linear)
        .SetLockPosition(engine::Axis::Y)
        .SetLookAt(0.01f, isReverse ? glm::vec3(0, 0, -1) : glm::vec3(0, 0, 1))
        .OnComplete([callback = std::move(callback)] {
            if (callback)
                callback();
        });
}

// --- boarding and leaving ------------------------------------------------------------------

void Vehicle::BoardPassenger(Passenger* p) {
    // Once dispatched, the vehicle takes nobody else, even while it is still waiting in its slot.
    if (_isDispatched || !p)
        return;
    engine::Transform* container = PassengerContainer();
    if (container)
        p->Transform().SetParent(container, true);
    // Read before the passenger is added, so the first one gets index 0.
    const int n = static_cast<int>(_listPassenger.size());
    _listPassenger.emplace_back(p);

    // Seats fill in pairs, left (-x) then right (+x), with a new row every two. Index 0 sits at
    // (-x, 0, 0), index 1 at (+x, 0, 0) and index 3 at (+x, 0, z), where x and z come from
    // SEAT_SPACE.
    const glm::vec3 local((n % 2 == 1 ? 1.0f : -1.0f) * Configs::SEAT_SPACE.x, 0.0f,
                          Configs::SEAT_SPACE.z * static_cast<float>(n / 2));
    const glm::vec3 seat =
        container ? container->TransformPoint(local) : Transform().TransformPoint(local);
    const glm::vec3 staging = Transform().Position() + Configs::BOARD_TEMP_POS;
    engine::Handle<Vehicle> self(this);
    p->MoveToSeat(staging, seat, [self] {
        if (self)
            self->BoardingEffect();
    });

    // The last passenger triggers the departure on being accepted, while still on the way; the
    // wait in DispatchVehicle gives them time to arrive.
    if (static_cast<int>(_listPassenger.size()) >= _totalSeat)
        DispatchVehicle();
}

void Vehicle::BoardingEffect() {
    if (!_model)
        return;
    // When passengers arrive in quick succession, each restarts the squash instead of adding a
    // second scale tween to the first.
    KillModelTweens();
    _model->Transform().SetLocalScale({1.15f, 0.8f, 1.15f});
    Tweens::Scale(_model->Transform(), 1.0f, 0.25f);
}

// The wait grows with the distance from the queue's boarding point: 10 units away gives 0.25 + 10
// * 0.075 = 1.0 s. Without a queue it is 0.25 s.
void Vehicle::DispatchVehicle() {
    _isDispatched = true;
    double wait = 0.25;
    if (QueueController* queue = QueueController::Instance())
        wait += glm::distance(Transform().Position(), queue->BoardingPos()) * 0.075;
    StartRoutine(DispatchRoutine(wait));
}

// After the wait the slot is asked for the exit path, the coins are paid, and the vehicle backs
// along that path, then drives forward to EXIT_X and is discarded.
engine::Routine Vehicle::DispatchRoutine(double wait) {
    co_await engine::Wait(wait);
    Utils::Vibrate(100);
    std::vector<glm::vec3> path;
    if (BoardingSlot* slot = _boardingSlot.Get())
        path = slot->EjectVehicle();
    RewardCoin();
    PlaySound(Configs::SOUND_INDEX::FULL_ITEM);
    PlaySound(Configs::SOUND_INDEX::VEHICLE_MOVE);
    engine::Handle<Vehicle> self(this);
    FollowPath(path, true, [self] {
        if (!self)
            return;
        // Taken when the reverse leg has ended, so the last leg runs straight along x at the z
        // reached there.
        const glm::vec3 p = self->Transform().Position();
        self->FollowPath({p, glm::vec3(EXIT_X, 0.0f, p.z)}, false, [self] {
            if (self)
                self->DiscardVehicle();
        });
    });
}

void Vehicle::RewardCoin() {
    // Pays one coin per seat, so a 6-seat vehicle adds 6; the saturating add keeps a huge balance
    // from wrapping round.
    UserData::SetCoin(UserData::SaturatingAdd(UserData::Coin(), _totalSeat));
    if (UIManager* ui = UIManager::Instance())
        ui->UpdateCoin(true, false);
    if (AssetsManager* assets = AssetsManager::Instance())
        assets->SpawnVFXCoin(&Transform());
}

// Passengers go back to the queue before Destroy because they were parented under this vehicle.
// The level is told while the object still exists.
void Vehicle::DiscardVehicle() {
    ReturnPassenger();
    if (GameController* game = GameController::Instance())
        if (LevelController* level = game->CurrentLevel())
            level->DiscardVehicle(this);
    GameObject()->Destroy();
}

// Serves both the reset event and DiscardVehicle. The list is cleared even without a queue, so a
// second call finds nothing to return.
void Vehicle::ReturnPassenger() {
    QueueController* queue = QueueController::Instance();
    for (const auto& p : _listPassenger)
        if (p && queue)
            queue->DiscardPassenger(p.Get());
    _listPassenger.clear();
}

// --- the portal ----------------------------------------------------------------------------

void Vehicle::EnterPortal(BoardingSlot* slot) {
    if (!slot)
        return;
    _interactable = false;
    if (_boxCollider)
        _boxCollider->SetEnabled(false);
    _boardingSlot = slot;
    EventManager::EmitEvent(EVENT_TYPE::CHECK_VEHICLE);
    slot->AssignVehicle(this);
    RemoveKey();

    // The root jumps to the slot; the body is held where it stood so it can sink in place.
    glm::vec3 bodyPosition(0.0f);
    glm::quat bodyRotation(1, 0, 0, 0);
    if (_model) {
        // The body's world pose must be read before the root moves, since as a child it would be
        // carried along; it is put back right after the jump.
        bodyPosition = _model->Transform().Position();
        bodyRotation = _model->Transform().Rotation();
    }
    Transform().SetPosition(slot->Transform().Position());
    Transform().SetEulerAngles(Configs::DEF_BOARD_ANGLE);
    if (!_model)
        return;
    _model->Transform().SetPosition(bodyPosition);
    _model->Transform().SetRotation(bodyRotation);

    engine::Handle<Vehicle> self(this);
    // Sinks from 0.25 s to 0.75 s, and only then does ExitPortal bring the body up at the slot.
    Tweens::LocalMoveY(_model->Transform(), -1.5f, 0.5f)
        .SetDelay(0.25f)
        .SetEase(Ease::InBack)
        .OnComplete([self] {
            if (self)
                self->ExitPortal();
        });
}

void Vehicle::ExitPortal() {
    if (_roof)
        _roof->SetActive(false);
    if (!_model)
        return;
    engine::Transform& model = _model->Transform();
    // Places the body below the slot, straight and stretched, before it rises.
    model.SetLocalPosition({0.0f, -1.5f, 0.0f});
    model.SetLocalEulerAngles(glm::vec3(0.0f));
    model.SetLocalScale({1.0f, 1.25f, 1.0f});
    // The rise runs from 1.0 s to 1.5 s and this scaling from 1.45 s to 1.6 s, so the stretch
    // settles just as the body comes to a stop.
    Tweens::Scale(model, 1.0f, 0.15f).SetDelay(1.45f).SetEase(Ease::OutBack);
    engine::Handle<BoardingSlot> slot = _boardingSlot;
    Tweens::LocalMoveY(model, 0.0f, 0.5f).SetDelay(1.0f).SetEase(Ease::OutBack).OnComplete([slot] {
        if (slot)
            slot->OnReady();
    });
}

// --- tunnel release, grow-in, shuffle ------------------------------------------------------

void Vehicle::MoveFromTunel(glm::vec3 target, glm::vec3 forward) {
    // The mouth's position and direction are read first, because the vehicle leaves this parent
    // below.
    engine::Transform* oldParent = Transform().Parent();
    const glm::vec3 mouth = oldParent ? oldParent->Position() : Transform().Position();
    const glm::vec3 mouthForward = oldParent ? oldParent->Forward() : Transform().Forward();

    // TunnelFactory scales waiting vehicles to nothing; full size is restored here.
    Transform().SetLocalScale(glm::vec3(1.0f));
    LevelController* level = nullptr;
    if (GameController* game = GameController::Instance())
        level = game->CurrentLevel();
    if (level)
        level->AddVehicle(this);
    else
        Transform().SetParent(nullptr, true);
    // The root, and the collider with it, takes the release spot at once, so the spot counts as
    // occupied while the body is still gliding out of the mouth.
    Transform().SetPosition(target);
    Transform().SetRotation(FacingRotation(forward));
    if (_model) {
        _model->Transform().SetPosition(mouth);
        _model->Transform().SetRotation(FacingRotation(mouthForward));
    }

    _interactable = false;
    if (!_model) {
        _interactable = true;
        return;
    }
    engine::Handle<Vehicle> self(this);
    // Both tweens start after 0.35 s; the turn ends at 0.9 s and the move at 1.0 s, which is when
    // the vehicle can be tapped.
    Tweens::LocalRotate(_model->Transform(), glm::vec3(0.0f), 0.55f)
        .SetDelay(0.35f)
        .SetEase(Ease::InOutSine);
    Tweens::LocalMove(_model->Transform(), glm::vec3(0.0f), 0.65f)
        .SetDelay(0.35f)
        .SetEase(Ease::OutSine)
        .OnComplete([self] {
            if (self)
                self->_interactable = true;
        });
}

// The delay is in hundredths of a second: 50 starts the growth after 0.5 s, and the vehicle can be
// tapped 0.3 s later. Without a body it can be tapped at once.
void Vehicle::ScaleUp(float delay) {
    _interactable = false;
    if (!_model) {
        _interactable = true;
        return;
    }
    KillModelTweens();
    _model->Transform().SetLocalScale(glm::vec3(0.0f));
    engine::Handle<Vehicle> self(this);
    Tweens::Scale(_model->Transform(), 1.0f, 0.3f)
        .SetDelay(delay * 0.01f)
        .SetEase(Ease::OutBack)
        .OnComplete([self] {
            if (self)
                self->_interactable = true;
        });
}

void Vehicle::ShuffleColor(int colorId) {
    _interactable = false;
    // The new colour counts from here on, while the looks still run through others for a second.
    _colorID = colorId;
    StartRoutine(ShuffleColorRoutine(colorId));
}

engine::Routine Vehicle::ShuffleColorRoutine(int baseColor) {
    // Five steps of 0.2 s show the colours after the base one, wrapping at TOTAL_COLOR: base 2
    // runs through 3, 4, 5, 6 and 7, each taken modulo that total. The call after the loop then
    // shows _colorID.
    for (int i = 1; i <= 5; ++i) {
        UpdateMaterial((baseColor + i) % Configs::TOTAL_COLOR);
        co_await engine::Wait(0.2);
    }
    UpdateMaterial();
    _interactable = true;
}

// --- looks ---------------------------------------------------------------------------------

void Vehicle::UpdateMaterial() { UpdateMaterial(_colorID); }

// Changes only the looks of body, symbol and roof; _colorID stays as it is, which lets the shuffle
// show passing colours.
void Vehicle::UpdateMaterial(int colorId) {
    engine::MaterialPtr material = VehicleFactory::ColorMaterial(colorId);
    if (_model) {
        _model->SetMaterial(material);
        if (auto* symbol = _model->GameObject()->GetComponent<ColorSymbol>())
            symbol->SetColor(colorId);
    }
    if (_roof)
        if (auto* roof = _roof->GetComponent<engine::MeshRenderer>())
            roof->SetMaterial(material);
}

// Moves the body between drawing layers. Switching off returns it to VEHICLE_BODY, not to the
// layer the tap's sweep tests.
void Vehicle::ToggleHighlight(bool on) {
    if (_model)
        Utils::SetLayer(&_model->Transform(),
                        on ? GameLayers::HIGHLIGHT : GameLayers::VEHICLE_BODY);
}

void Vehicle::ShowEmoji(int index) {
    // One emoji at a time: repeated impacts add none while the last one is still there.
    if (_emoji)
        return;
    AssetsManager* assets = AssetsManager::Instance();
    if (!assets)
        return;
    engine::GameObject* emoji = assets->SpawnEmoji(index);
    if (!emoji)
        return;
    emoji->Transform().SetParent(&Transform(), true);
    // Set after the parenting, so that it means one unit above this vehicle's root.
    emoji->Transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    _emoji = emoji;
}

void Vehicle::SetActiveTrail(bool active) {
    if (!_trail)
        return;
    _trail->GameObject()->SetActive(active);
    if (active)
        _trail->Play();
    else
        _trail->Stop();
}

// The handle is reset after the key has been received, so a later call does nothing.
void Vehicle::RemoveKey() {
    if (Key* key = _key.Get())
        key->OnReceive();
    _key.Reset();
}
