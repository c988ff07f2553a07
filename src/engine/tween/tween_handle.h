#pragma once
// A weak reference to a tween: safe to keep after the tween ends, when it simply reads as not
// active and its controls do nothing.
#include "engine/tween/tween.h"

namespace engine {

class TweenHandle {
  public:
    TweenHandle() = default;
    TweenHandle(Tween& tween) : tween_(&tween) {}

    // The tween while it is live; null once it ended or was killed.
    Tween* Get() const {
        Tween* t = tween_.Get();
        return t && t->IsActive() ? t : nullptr;
    }
    bool IsActive() const { return Get() != nullptr; }
    bool IsPlaying() const { return Get() && Get()->IsPlaying(); }
    explicit operator bool() const { return IsActive(); }

    void Kill(bool complete = false) {
        if (Tween* t = Get())
            t->Kill(complete);
    }
    void Pause() {
        if (Tween* t = Get())
            t->Pause();
    }
    void Play() {
        if (Tween* t = Get())
            t->Play();
    }
    void Reset() { tween_.Reset(); }

  private:
    Handle<Tween> tween_;
};

}  // namespace engine
