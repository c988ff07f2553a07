#pragma once
// Base of the game's managers: one object per manager type, reached from anywhere through
// T::Instance(). The manager is found in the loaded scenes, never registered: Instance() answers
// the first live, active T the world holds, and empty when there is none. The cache is a weak
// handle, so a manager destroyed with its scene reads as empty and the next call finds the one
// the new scene brought.
#include "engine/core/world.h"
#include "engine/object/component.h"
#include "engine/object/handle.h"

template <class T>
class Singleton : public engine::Behaviour {
  public:
    // The live manager, or nullptr when no active T exists in the loaded scenes.
    static T* Instance() {
        if (!instance)
            FindInstance();
        return instance.Get();
    }

    // True from the manager's creation until its destruction. Code that may run while managers
    // are torn down checks this before touching Instance().
    static bool IsValid() { return isValid; }

    // True when the cache holds a live manager (no search).
    static bool Exists() { return static_cast<bool>(instance); }

    // Forgets the cached manager; the next Instance() searches again.
    static void Reset() { instance.Reset(); }

    virtual void SetValid(bool valid) { isValid = valid; }

  protected:
    // Searches the loaded scenes for an active T and caches it (empty when none). With several,
    // the first the world's search returns wins; the others are left alone.
    static T* FindInstance() {
        instance =
            engine::World::HasCurrent() ? engine::World::Current().FindObjectOfType<T>() : nullptr;
        return instance.Get();
    }

    // Managers with their own set-up override these and call back here as they need.
    void Awake() override {
        FindInstance();
        SetValid(true);
    }
    // The cache is left as it is: the destroyed object already reads as empty.
    void OnDestroy() override {
        isValid = false;
        StopAllRoutines();
    }

  private:
    static inline engine::Handle<T> instance;
    static inline bool isValid = false;
};
