#pragma once
// A tween animates one value from where it stands when it starts to an end value, over a
// duration (or at a speed), after an optional delay, shaped by an ease. Tweens are made by the
// Tweens factory, owned by the world's TweenManager and advanced once per frame in the Tweens
// phase (after Update and the routines), so gameplay code sees this frame's values in LateUpdate.
//
// Settings chain: Tweens::Move(t, to, 0.3f).SetEase(Ease::OutBack).OnComplete(...). A Tween&
// stays valid until the tween ends and the next frame's tween pass has run; keep a TweenHandle
// to refer to a tween for longer.
//
// Timing rules the game relies on:
// - A tween made during a frame starts counting time from the next frame (as a routine's wait
//   does); one made between frames counts the next frame fully.
// - OnComplete runs in the frame the tween reaches its end, after the end value is set, once.
//   A killed tween never calls it; Kill(true) jumps to the end and calls it.
// - A tween whose target object is destroyed is killed silently.
// - Start values are read when the tween starts (after its delay), so a tween queued behind
//   another motion starts from wherever that motion left the object.
#include "engine/object/handle.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_types.h"

#include <cstdint>
#include <functional>

namespace engine {

class Sequence;
class TweenManager;

class Tween : public Object {
  public:
    ~Tween() override = default;

    // --- settings, made before the tween starts ---
    Tween& SetEase(Ease ease, float overshoot = kBackOvershoot);
    Tween& SetDelay(float seconds);
    // loops: how many times to play, -1 for ever. A looping tween completes after its last loop.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The duration given at creation becomes a speed in units (or degrees) per second: the tween
    // takes distance / speed, the distance measured when it starts (a path's length).
    Tween& SetSpeedBased(bool speedBased = true);
    // Unscaled tweens follow real time and keep playing while the time scale is 0 (interface).
    Tween& SetUpdate(bool unscaled = true);
    // The object the tween belongs to, for KillAll(target). Transform tweens set it themselves.
    Tween& SetTarget(Object* target);
    Tween& OnComplete(std::function<void()> callback);
    // Runs every frame the tween updates, after the value is set.
    Tween& OnUpdate(std::function<void()> callback);

    // --- control ---
    Tween& Pause();
    Tween& Play();
    // Ends the tween. With complete it first jumps to the end value and runs OnComplete.
    // A tween inside a sequence is only silenced: the sequence keeps its timing.
    void Kill(bool complete = false);

    // --- state ---
    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && !paused_; }
    bool IsStarted() const { return started_; }
    bool IsNested() const { return parent_ != nullptr; }
    Object* Target() const { return target_.Get(); }
    // Seconds of one loop (known for speed-based tweens once they start), without the delay.
    double Duration() const { return duration_; }
    float Delay() const { return static_cast<float>(delay_); }
    // Seconds played, the delay included.
    double Elapsed() const { return elapsed_; }
    Ease GetEase() const { return ease_; }

  protected:
    Tween(Object* target, double duration);

    // Reads the start values; runs once, when the delay is over.
    virtual void Startup() {}
    // Sets the value at eased progress (0 at the start value, 1 at the end value).
    virtual void Apply(double eased) = 0;
    // What a speed-based tween's speed divides (after Startup).
    virtual double Distance() const { return 1.0; }
    // One loop of a looping tween ended (the sequence rewinds its children here).
    virtual void OnPassEnd(LoopType) {}
    virtual void OnKilled() {}

    // True while a sequence is seeking this tween backwards: no callbacks then.
    bool Seeking() const { return seeking_; }

  private:
    friend class Sequence;
    friend class TweenManager;

    // Moves to a time (delay included) and applies the value. Seek moves without callbacks
    // and never starts or finishes a tween (a sequence playing backwards).
    void GotoTime(double elapsed, bool seek = false);
    void Start();
    void ApplyPass(int64_t pass, double progress);
    void Finish();
    void KillNow();
    // Delay plus every loop: the stretch a sequence gives the tween.
    double Span() const;

    Handle<Object> target_;
    bool hasTarget_ = false;
    Ease ease_ = Ease::OutQuad;
    float overshoot_ = kBackOvershoot;
    double delay_ = 0.0;
    double duration_ = 0.0;         // a speed until a speed-based tween starts
    double inverseDuration_ = 0.0;  // set when it starts: the frame pass multiplies, not divides
    double elapsed_ = 0.0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    int64_t pass_ = 0;  // the loop last applied
    bool speedBased_ = false;
    bool unscaled_ = false;
    bool paused_ = false;
    bool started_ = false;
    bool finished_ = false;
    bool killed_ = false;
    bool muted_ = false;  // inside a sequence, its target killed or destroyed
    bool completing_ = false;
    bool seeking_ = false;
    int64_t createdFrame_ = 0;
    // Made as a timed wait or an interface tween ended between two frames: how long before
    // this frame that was (CarriedTime). An interface tween starts from then; a game-time one
    // keeps its own count, as the board's motions always did.
    double carriedIn_ = 0.0;
    bool ticked_ = false;
    Sequence* parent_ = nullptr;
    TweenManager* manager_ = nullptr;
    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;
};

// The same settings returning the derived type, so the options of paths and sequences chain
// after the common ones.
template <class Self>
class TweenOf : public Tween {
  public:
    Self& SetEase(Ease e, float overshoot = kBackOvershoot) {
        return Me(Tween::SetEase(e, overshoot));
    }
    Self& SetDelay(float s) { return Me(Tween::SetDelay(s)); }
    Self& SetLoops(int n, LoopType t = LoopType::Restart) { return Me(Tween::SetLoops(n, t)); }
    Self& SetSpeedBased(bool on = true) { return Me(Tween::SetSpeedBased(on)); }
    Self& SetUpdate(bool unscaled = true) { return Me(Tween::SetUpdate(unscaled)); }
    Self& SetTarget(Object* target) { return Me(Tween::SetTarget(target)); }
    Self& OnComplete(std::function<void()> f) { return Me(Tween::OnComplete(std::move(f))); }
    Self& OnUpdate(std::function<void()> f) { return Me(Tween::OnUpdate(std::move(f))); }
    Self& Pause() { return Me(Tween::Pause()); }
    Self& Play() { return Me(Tween::Play()); }

  protected:
    using Tween::Tween;

  private:
    Self& Me(Tween&) { return static_cast<Self&>(*this); }
};

}  // namespace engine
