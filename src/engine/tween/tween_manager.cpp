/*
 * Steps the world's tweens once per frame from a hook in the Tweens phase, and kills or looks them
 * up by target. Tweens with a parent_ are passed over, since their sequence plays them. Killed
 * tweens stay in the list, flagged, until Compact erases them after the pass, so indexes hold
 * while callbacks run.
 */
#include "engine/tween/tween_manager.h"

#include "engine/core/world.h"
#include "engine/tween/sequence.h"

#include <algorithm>

namespace engine {

TweenManager::TweenManager() : world_(&World::Current()) {
    tweens_.reserve(256);
    hookId_ = world_->AddFrameHook(FramePhase::Tweens, [this] { Tick(); });
}

TweenManager::~TweenManager() { world_->RemoveFrameHook(hookId_); }

void TweenManager::Register(Tween& tween) {
    tween.manager_ = this;
    tween.createdFrame_ = world_->Clock().frameCount;
    tween.carriedIn_ = world_->CarriedSeconds();
}

void TweenManager::Tick() {
    const FrameTime& clock = world_->Clock();
    // By index and up to the count at the start: callbacks may add tweens, which wait for the
    // next frame anyway.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // Fetched by index each time: a callback's Add can reallocate the vector, though the tween
        // itself stays put on the heap.
        Tween* t = tweens_[i].get();
        if (t->killed_ || t->parent_ || t->paused_ || t->createdFrame_ == clock.frameCount)
            continue;
        double step = t->unscaled_ ? clock.unscaledDeltaTime : clock.deltaTime;
        // An unscaled tween's first step adds the time carried in at Register: with 0.004 carried
        // and a 0.016 frame it moves 0.020, then 0.016.
        if (!t->ticked_) {
            t->ticked_ = true;
            if (t->unscaled_)
                step += t->carriedIn_;
        }
        t->GotoTime(t->elapsed_ + step);
    }
    Compact();
}

void TweenManager::Compact() {
    if (!dirty_)
        return;
    // Cleared before erasing, so a MarkDirty raised while tweens are destroyed survives to the
    // next pass.
    dirty_ = false;
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->killed_; });
}

int TweenManager::KillAll(const Object* target, bool complete) {
    if (!target)
        return 0;
    int killed = 0;
    // The count is fixed here, so tweens added by completion callbacks are spared.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* t = tweens_[i].get();
        if (t->killed_ || t->target_.Get() != target)
            continue;
        if (t->parent_) {
            t->muted_ = true;
            continue;
        }
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenManager::KillAll() {
    int killed = 0;
    // The size is reread each turn, so tweens added meanwhile are killed too.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween* t = tweens_[i].get();
        if (t->killed_ || t->parent_)
            continue;
        t->KillNow();
        ++killed;
    }
    return killed;
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target)
        return false;
    for (auto& owned : tweens_) {
        const Tween* t = owned.get();
        if (t->killed_ || t->muted_ || t->target_.Get() != target)
            continue;
        // Nested tweens play when their outermost sequence does.
        const Tween* root = t;
        while (root->parent_)
            root = root->parent_;
        if (!root->paused_)
            return true;
    }
    return false;
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(
        tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->killed_ && !t->parent_; }));
}

}  // namespace engine
