#pragma once
// Components live on a GameObject. A Behaviour adds the lifecycle the world drives:
// Awake -> OnEnable -> Start -> Update/LateUpdate each frame -> OnDisable -> OnDestroy,
// called in the order the objects and their components were created.
#include "engine/object/handle.h"

#include <string>

namespace engine {

class GameObject;
class Transform;
class Routine;
class RoutineHandle;

class Component : public Object {
  public:
    ~Component() override = default;

    engine::GameObject* GameObject() const { return gameObject_; }
    engine::Transform& Transform() const;
    const std::string& Name() const;

    // Plain components have no lifecycle; Behaviour overrides these.
    virtual bool IsBehaviour() const { return false; }

  private:
    friend class GameObject;
    friend class World;
    // Runs once the component is on its object, before a behaviour's Awake.
    virtual void Attached() {}
    void MarkDeadFromOwner() { MarkDead(); }
    engine::GameObject* gameObject_ = nullptr;
};

class Behaviour : public Component {
  public:
    ~Behaviour() override;

    bool IsBehaviour() const override { return true; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Timed routines owned by this behaviour. They stop when the behaviour is destroyed or its
    // object is deactivated, and on StopAllRoutines. Disabling the behaviour alone keeps them.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class GameObject;
    friend class World;

    // Most behaviours (interface parts, colliders, managers) have no per-frame work, yet the
    // frame would call each of them twice. These bodies run only for a behaviour that does not
    // override them: they note it, and the frame stops calling it. They are private so that no
    // override can call them as a base and be taken for one that has no update. Overrides may
    // be protected or public.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    // True between OnEnable and OnDisable, so the pair always balances.
    bool enabledCalled_ = false;
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
};

}  // namespace engine
