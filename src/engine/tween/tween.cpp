#include "engine/tween/tween.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A tween counts as at its end this close to it, so 15 frames of 1/60 s finish a 0.25 s tween
// whatever the rounding of the frame times (and of a float duration) did.
constexpr double kTimeSlack = 1e-6;
}  // namespace

Tween::Tween(Object* target, double duration)
    : target_(target), hasTarget_(target != nullptr), duration_(std::max(0.0, duration)) {}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    ease_ = ease;
    overshoot_ = overshoot;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = std::max(0.0, static_cast<double>(seconds));
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    // Once started the duration is fixed; a sequence fixes its children's times when they join.
    if (!started_ && !parent_)
        speedBased_ = speedBased;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    target_ = Handle<Object>(target);
    hasTarget_ = target != nullptr;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::Pause() {
    paused_ = true;
    return *this;
}

Tween& Tween::Play() {
    paused_ = false;
    return *this;
}

void Tween::Kill(bool complete) {
    // Already on its way to the end (a callback of this very tween asked again).
    if (killed_ || completing_)
        return;
    if (parent_) {
        muted_ = true;
        return;
    }
    if (complete && !(hasTarget_ && !target_)) {
        completing_ = true;
        GotoTime(elapsed_);
        completing_ = false;
    }
    KillNow();
}

void Tween::KillNow() {
    if (killed_)
        return;
    killed_ = true;
    if (manager_)
        manager_->MarkDirty();
    OnKilled();
}

double Tween::Span() const { return delay_ + duration_ * (loops_ < 0 ? 1 : loops_); }

void Tween::Start() {
    started_ = true;
    if (!muted_) {
        Startup();
        if (speedBased_) {
            double speed = duration_;
            duration_ = speed > 0.0 ? Distance() / speed : 0.0;
        }
    }
    inverseDuration_ = duration_ > 0.0 ? 1.0 / duration_ : 0.0;
}

void Tween::ApplyPass(int64_t pass, double progress) {
    if (muted_)
        return;
    bool backward = loopType_ == LoopType::Yoyo && pass % 2 == 1;
    double x = backward ? 1.0 - progress : progress;
    // Linear progress stays in double, so a sequence's timeline keeps the clock's precision.
    Apply(ease_ == Ease::Linear ? x : Evaluate(ease_, static_cast<float>(x), overshoot_));
}

void Tween::GotoTime(double elapsed, bool seek) {
    if (killed_)
        return;
    if (hasTarget_ && !target_) {
        if (!parent_) {
            KillNow();
            return;
        }
        muted_ = true;
    }
    if (seek && !started_)
        return;
    elapsed_ = elapsed;
    double local = elapsed - delay_;
    if (local < -kTimeSlack && !completing_) {
        // Still waiting; or a sequence playing backwards took it back before its start.
        if (started_) {
            pass_ = 0;
            ApplyPass(0, 0.0);
        }
        return;
    }
    if (!started_)
        Start();

    const bool infinite = loops_ < 0;
    const int64_t loops = infinite ? 1 : loops_;
    bool complete =
        !seek && (completing_ || (!infinite && local >= duration_ * loops - kTimeSlack));
    int64_t pass;
    double progress;
    if (complete || duration_ <= 0.0) {
        pass = infinite ? pass_ : loops - 1;
        progress = 1.0;
    } else if (loops == 1 && !infinite) {
        pass = 0;
        progress = std::clamp(local * inverseDuration_, 0.0, 1.0);
    } else {
        double loopsDone = std::floor(std::max(local, 0.0) * inverseDuration_);
        pass = static_cast<int64_t>(std::min(loopsDone, 1e15));
        if (!infinite)
            pass = std::min(pass, loops - 1);
        progress = std::clamp((local - static_cast<double>(pass) * duration_) * inverseDuration_,
                              0.0, 1.0);
    }
    if (!seek && pass > pass_) {
        // Close the loops that ended since the last frame (at most two: a frame longer than
        // two loops skips the ones in between).
        pass_ = std::max(pass_, pass - 2);
        while (pass_ < pass) {
            ApplyPass(pass_, 1.0);
            if (killed_)
                return;
            OnPassEnd(loopType_);
            ++pass_;
        }
    }
    pass_ = pass;
    seeking_ = seek;
    ApplyPass(pass, progress);
    seeking_ = false;
    if (killed_ || seek)
        return;
    if (onUpdate_ && !muted_)
        onUpdate_();
    if (killed_)
        return;
    if (complete && !finished_)
        Finish();
}

void Tween::Finish() {
    finished_ = true;
    if (parent_) {
        // A sequence may play its children again (loops), so the callback stays.
        if (onComplete_ && !muted_)
            onComplete_();
        return;
    }
    auto callback = std::move(onComplete_);
    KillNow();
    if (!callback)
        return;
    // What an interface tween's end starts counts from the moment it ended, between frames;
    // a game-time tween's (or one killed to its end) from now.
    double late = 0.0;
    if (unscaled_ && manager_ && loops_ > 0 && World::HasCurrent())
        late = CarriedTime::Lateness(elapsed_ - Span(), World::Current().Clock());
    CarriedTime moment(late);
    callback();
}

}  // namespace engine
