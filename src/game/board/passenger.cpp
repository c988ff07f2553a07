#include "game/board/passenger.h"
#include "game/board/color_symbol.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/path_tween.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "game/board/assets_manager.h"
#include "game/board/queue_controller.h"
#include "game/core/configs.h"
#include "game/core/event_manager.h"
#include "game/ui/sfx_manager.h"

#include <algorithm>
#include <cmath>

namespace {
engine::TweenManager& Tweens() { return engine::World::Current().Get<engine::TweenManager>(); }

// The engine's "approximately equal" for positions.
bool Approximately(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < 1e-5f; }

constexpr float kWalkTime = Configs::BOARDING_INTERVAL;

// The body's motion. A stride is two steps; each step lifts the body once and rolls it towards
// the foot it lands on. Standing, the chest rises and falls and now and then the head turns to
// look along the board and back. Small numbers: these are little people seen from far above.
constexpr float kTau = 6.2831853f;
constexpr float kStride = 0.5f;  // seconds per stride
constexpr float kBob = 0.07f;
constexpr float kSwayDegrees = 7.0f;
constexpr float kTwistDegrees = 4.0f;
constexpr float kLeanDegrees = 6.0f;
constexpr float kBreath = 3.4f;  // seconds per breath
constexpr float kBreathStretch = 0.025f;
constexpr float kGlanceEvery = 6.5f;  // seconds
constexpr float kGlanceTurn = 0.4f;   // seconds to turn the head, and to turn it back
constexpr float kGlanceHold = 1.0f;
constexpr float kGlanceDegrees = 25.0f;
// Time to fall into or out of stride.
constexpr float kBlend = 0.15f;

float SmoothStep(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

// 0..1..0 over one glance within its period, looking left on even periods and right on odd.
float Glance(float t) {
    const float period = std::floor(t / kGlanceEvery);
    const float u = t - period * kGlanceEvery;
    const float turn = SmoothStep(u / kGlanceTurn) *
                       (1.0f - SmoothStep((u - kGlanceTurn - kGlanceHold) / kGlanceTurn));
    return static_cast<int>(period) % 2 == 0 ? turn : -turn;
}

// The rotation of these Euler angles (degrees, the engine's order: z, then x, then y), for the
// body's small angles (well under 45 degrees) without a sine or cosine: the half-angle series to
// the third power is exact to a few millionths there. Dozens of passengers a frame call this.
glm::quat SmallTurn(glm::vec3 degrees) {
    auto half = [](float d, float& c, float& s) {
        const float h = d * (3.14159265f / 360.0f);
        const float h2 = h * h;
        s = h * (1.0f - h2 * (1.0f / 6.0f));
        c = 1.0f - h2 * 0.5f * (1.0f - h2 * (1.0f / 12.0f));
    };
    float cx, sx, cy, sy, cz, sz;
    half(degrees.x, cx, sx);
    half(degrees.y, cy, sy);
    half(degrees.z, cz, sz);
    // qy * qx * qz with each factor about one axis, written out without the products' zero
    // terms (the same sums in the same order, so the same result to the bit).
    const glm::quat p(cy * cx, cy * sx, sy * cx, -(sy * sx));
    return glm::quat(p.w * cz - p.z * sz, p.x * cz + p.y * sz, p.y * cz - p.x * sz,
                     p.w * sz + p.z * cz);
}

// Spreads the passengers' phases evenly (golden-ratio steps), the same run after run.
float NextPhase() {
    static unsigned count = 0;
    const float f = static_cast<float>(count++) * 0.6180339887f;
    return (f - std::floor(f)) * kTau;
}
}  // namespace

void Passenger::SetMeshRenderer(engine::MeshRenderer* renderer) {
    _meshRenderer = renderer;
    engine::GameObject* owner = renderer ? renderer->GameObject() : nullptr;
    _body = owner && owner != GameObject() ? owner : nullptr;
    if (_phase == 0.0f)
        _phase = NextPhase();
}

engine::Transform* Passenger::Body() const { return _body ? &_body->Transform() : nullptr; }

void Passenger::Update() {
    if (!_body)
        return;
    const engine::FrameTime& clock = engine::World::Current().Clock();
    const float dt = static_cast<float>(clock.deltaTime);
    const float target = _isMove ? 1.0f : 0.0f;
    _walkWeight = _walkWeight < target ? std::min(target, _walkWeight + dt / kBlend)
                                       : std::max(target, _walkWeight - dt / kBlend);
    const float w = _walkWeight;
    const float t = static_cast<float>(clock.time);

    glm::vec3 position(0.0f), degrees(0.0f), scale(1.0f);
    if (w > 0.0f) {
        const float side = std::sin(kTau * t / kStride + _phase);
        // sin^2 lifts twice a stride, once per step, and never dips below the ground.
        position.y = w * kBob * side * side;
        degrees = w * glm::vec3(kLeanDegrees, kTwistDegrees * side, kSwayDegrees * side);
    }
    if (w < 1.0f) {
        const float rest = 1.0f - w;
        const float breath = std::sin(kTau * t / kBreath + _phase);
        scale = glm::vec3(1.0f - 0.5f * kBreathStretch * breath * rest,
                          1.0f + kBreathStretch * breath * rest,
                          1.0f - 0.5f * kBreathStretch * breath * rest);
        degrees.y += rest * kGlanceDegrees * Glance(t + _phase * (kGlanceEvery / kTau));
    }
    engine::Transform& body = _body->Transform();
    body.SetLocalPosition(position);
    body.SetLocalRotation(SmallTurn(degrees));
    body.SetLocalScale(scale);
}

void Passenger::OnEnable() { Listen(true); }

void Passenger::OnDisable() {
    KillTweens();
    if (_emoji)
        _emoji->Destroy();
    _emoji.Reset();
    if (!_isBoarded)
        Listen(false);
    // Leaving the line (to the pool) forgets the place: the passenger reused later for the
    // very place it last stood at must still walk there from where it is put.
    _hasTarget = false;
}

void Passenger::Listen(bool on) {
    if (on == _listening)
        return;
    _listening = on;
    if (on)
        EventManager::OnUpdateQueue.Add(this, &Passenger::UpdatePositionInQueue);
    else
        EventManager::OnUpdateQueue.Remove(this, &Passenger::UpdatePositionInQueue);
}

void Passenger::KillTweens() {
    if (engine::World::HasCurrent())
        Tweens().KillAll(GameObject());
}

void Passenger::SetColor(std::vector<engine::MaterialPtr> materials, int colorID) {
    if (_meshRenderer)
        _meshRenderer->SetMaterials(std::move(materials));
    _colorID = std::clamp(colorID, 0, Configs::TOTAL_COLOR - 1);
    Transform().SetLocalScale(glm::vec3(1.0f));
    _isBoarded = false;
    if (auto* symbol = GameObject()->GetComponent<ColorSymbol>()) {
        symbol->SetColor(_colorID);
        symbol->SetSuppressed(false);
    }
}

void Passenger::UpdatePositionInQueue() {
    if (_isBoarded)
        return;
    QueueController* queue = QueueController::Instance();
    if (!queue)
        return;
    // The line faces world -x.
    Transform().LookAt(Transform().Position() + glm::vec3(-1.0f, 0.0f, 0.0f));
    const int k = queue->UnassignSlot() + Transform().SiblingIndex();
    const glm::vec3 place = queue->GetQueuePosition(k);
    if (_hasTarget && Approximately(place, _targetPos))
        return;
    _targetPos = place;
    _hasTarget = true;
    MoveTo(place);
}

void Passenger::MoveTo(glm::vec3 position) {
    if (_isBoarded)
        return;
    StopAllRoutines();
    KillTweens();
    ToogleAnimation(true, false);
    Tweens()
        .Add<engine::MoveTween>(Transform(), position, kWalkTime, false)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] {
            ToogleAnimation(false, false);
            StartIdle();
        });
}

void Passenger::StartIdle() { StartRoutine(IdleRoutine()); }

engine::Routine Passenger::IdleRoutine() {
    engine::Random& random = engine::Random::Global();
    for (;;) {
        co_await engine::Wait(random.Range(3.0f, 8.0f));
        const int index = Transform().SiblingIndex();
        if (index % 2 == 1 && index <= 10 && random.Range(0.0f, 10.0f) <= 2.5f) {
            // The public ShowEmoji stops this very routine; here the idle loop simply goes on,
            // which is what restarting it after an idle emoji amounts to.
            SpawnEmoji(random.Range(0, 2));
        }
    }
}

void Passenger::ShowEmoji(int index) {
    StopAllRoutines();
    SpawnEmoji(index);
}

void Passenger::SpawnEmoji(int index) {
    AssetsManager* assets = AssetsManager::Instance();
    if (!assets)
        return;
    engine::GameObject* emoji = assets->SpawnEmoji(index);
    if (!emoji)
        return;
    emoji->Transform().SetParent(&Transform(), true);
    emoji->Transform().SetLocalPosition(glm::vec3(0.0f, 2.0f, 0.0f));
    _emoji = emoji;
}

void Passenger::MoveToSeat(glm::vec3 waitPos, glm::vec3 seatPos, std::function<void()> callback) {
    if (_isBoarded)
        return;
    StopAllRoutines();
    ToogleAnimation(true, false);
    _isBoarded = true;
    Listen(false);
    // Seated, it is part of its car, whose own symbol says the colour.
    if (auto* symbol = GameObject()->GetComponent<ColorSymbol>())
        symbol->SetSuppressed(true);

    const glm::vec3 current = Transform().Position();
    const glm::vec3 start(current.x, 0.0f, waitPos.z);
    KillTweens();
    glm::vec3 facing(seatPos.x - current.x, 0.0f, seatPos.z - waitPos.z);
    if (glm::length(facing) >= 1e-5f)
        Transform().LookAt(Transform().Position() + glm::normalize(facing));

    const float d = glm::length(start - waitPos) / 12.0f;
    Tweens()
        .Add<engine::PathTween>(Transform(), std::vector<glm::vec3>{start, waitPos, seatPos},
                                d + 0.25, engine::PathType::Linear, 10, false)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([this] {
            if (SFXManager* sfx = SFXManager::Instance())
                sfx->PlaySound(Configs::SOUND_INDEX::FILL_BOT);
            ToogleAnimation(false, false);
            _animationState = "Idle";
        });
    Tweens().Add<engine::ScaleTween>(Transform(), glm::vec3(0.75f), 0.25).SetDelay(d);
    engine::Transform* seatFrame = Transform().Parent();
    const glm::quat seatRotation = seatFrame ? seatFrame->Rotation() : glm::quat(1, 0, 0, 0);
    Tweens()
        .Add<engine::RotateTween>(Transform(), seatRotation, 0.25, false)
        .SetDelay(std::max(0.0f, d - 0.1f))
        .OnComplete([callback = std::move(callback)] {
            if (callback)
                callback();
        });
}

void Passenger::ToogleAnimation(bool isEnable, bool /*isSnap*/) { _isMove = isEnable; }
