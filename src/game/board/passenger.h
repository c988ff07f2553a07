#pragma once
// One person of the queue. Walks to its place when the line moves up, idles with the occasional
// emoji, and walks into its seat when it boards. Pooled by the QueueController: deactivated when
// not needed, reused with a new color.
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "engine/render/material.h"
#include "engine/routine/routine.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace engine

class Passenger : public engine::Behaviour {
  public:
    // The clothing and skin materials of colorID; also makes the passenger a fresh line member
    // (scale 1, not boarded). The id is clamped to 0..9.
    void SetColor(std::vector<engine::MaterialPtr> materials, int colorID);
    // Walks to a place of the line in one queue tick. Ignored once boarded.
    void MoveTo(glm::vec3 position);
    // Walks through waitPos into seatPos (world), shrinking into the vehicle; callback when
    // seated (the vehicle's squash). Ignored when already boarded.
    void MoveToSeat(glm::vec3 waitPos, glm::vec3 seatPos, std::function<void()> callback);
    void ShowEmoji(int index);
    // Sets the walk animation; isSnap has no effect.
    void ToogleAnimation(bool isEnable, bool isSnap);

    int ColorId() const { return _colorID; }
    bool IsBoarded() const { return _isBoarded; }
    glm::vec3 TargetPos() const { return _targetPos; }
    engine::GameObject* Emoji() const { return _emoji.Get(); }
    // The animation parameter "IsMove" and the last state played ("Idle" after seating).
    bool IsMove() const { return _isMove; }
    const std::string& AnimationState() const { return _animationState; }

    // Scene authoring: the body renderer that takes the two materials. When it sits on a child
    // of the passenger, that child is the body the walk and the idle move; the passenger's own
    // transform stays where the line and the seat put it.
    void SetMeshRenderer(engine::MeshRenderer* renderer);
    engine::MeshRenderer* MeshRenderer() const { return _meshRenderer.Get(); }
    engine::Transform* Body() const;
    // 0 standing, 1 in full stride; eases between the two so short steps do not pop.
    float WalkWeight() const { return _walkWeight; }

    // On UPDATE_QUEUE: re-targets the place this passenger now stands at.
    void UpdatePositionInQueue();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    // The procedural body motion, on the game clock.
    void Update() override;

  private:
    engine::Routine IdleRoutine();
    void StartIdle();
    void SpawnEmoji(int index);
    void Listen(bool on);
    void KillTweens();

    engine::Handle<engine::MeshRenderer> _meshRenderer;
    // The renderer's object when it is a child of this one, else empty (nothing to animate).
    engine::Handle<engine::GameObject> _body;
    float _walkWeight = 0.0f;
    // Each passenger's cycles start at their own point, so a line does not bob in step.
    float _phase = 0.0f;
    int _colorID = 0;
    engine::Handle<engine::GameObject> _emoji;
    bool _isBoarded = false;
    glm::vec3 _targetPos{0.0f};
    bool _hasTarget = false;
    bool _isMove = false;
    std::string _animationState = "Idle";
    bool _listening = false;
};
