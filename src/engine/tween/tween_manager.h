#pragma once
// The world's tweens: owns every tween, advances them once per frame in the Tweens phase and
// kills them by target. Reached as World::Current().Get<TweenManager>() (the Tweens factory
// does that for you).
//
// Advancing allocates nothing: tweens live in one list, killed ones are dropped in a single
// compaction at the end of the pass.
#include "engine/tween/tween.h"

#include <memory>
#include <utility>
#include <vector>

namespace engine {

class World;

class TweenManager {
  public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Makes a tween owned by this manager. It plays from the next frame.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& tween = *owned;
        Register(tween);
        tweens_.push_back(std::move(owned));
        return tween;
    }

    // Kills the tweens of target (complete: they jump to their end and complete first).
    // Tweens of target inside a sequence fall silent; the sequence plays on. Returns how many
    // tweens it killed.
    int KillAll(const Object* target, bool complete = false);
    // Kills every tween, none completing.
    int KillAll();
    // Whether target has a live, unpaused tween (inside a sequence too).
    bool IsTweening(const Object* target) const;
    // Live tweens that are not inside a sequence (a sequence counts once).
    int ActiveCount() const;

    // One pass: advances every live tween by its frame time. The Tweens frame phase calls it.
    void Tick();

    void MarkDirty() { dirty_ = true; }

  private:
    void Register(Tween& tween);
    void Compact();

    World* world_;
    std::vector<std::unique_ptr<Tween>> tweens_;
    int hookId_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
