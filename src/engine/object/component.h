#pragma once
// Components live on a GameObject. A Behaviour adds the lifecycle the world drives:
// Awake -> OnEnable -> Start -> Update/LateUpdate each frame -> OnDisable -> OnDestroy,
// called in the order the objects and their components were created. Between frames the
// platform may also report the application's focus and pause (World::NotifyApplicationFocus).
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
    // The application lost (false) or regained (true) the input focus: another window, a
    // system dialog or a call in front of it. Reaches behaviours that are awake, enabled and
    // active, in creation order, between frames.
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    // The application went to the background or was minimized (true) and came back (false).
    // Same receivers and order as OnApplicationFocus.
    virtual void OnApplicationPause(bool /*paused*/) {}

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
