#pragma once
// A timeline of tweens and callbacks that plays as one tween: it has its own delay, loops,
// ease (linear unless set), OnComplete and target. Children are placed when added and the
// sequence takes over their timing; their own delays count as part of their place.
//
//   auto& s = Tweens::Sequence();
//   s.Append(Tweens::Rotate(model, a, 0.1f)).Append(Tweens::Rotate(model, b, 0.1f))
//    .Join(Tweens::Scale(model, 1.2f, 0.1f)).AppendCallback([] { ... });
//
// Children must be fresh tweens: not started, not in another sequence, not speed-based (their
// length would only be known once they start). Children cannot be added once the sequence has
// started. Unless SetTarget says otherwise, the sequence's target is its first child's, so
// killing that object's tweens stops the whole timeline and its callbacks.
#include "engine/tween/tween.h"

#include <functional>
#include <vector>

namespace engine {

class Sequence : public TweenOf<Sequence> {
  public:
    Sequence();

    // At the end of the timeline.
    Sequence& Append(Tween& tween);
    // At the start, moving everything else later by the tween's length.
    Sequence& Prepend(Tween& tween);
    // At the same time as the last tween appended, prepended or inserted.
    Sequence& Join(Tween& tween);
    // At a time from the start of the timeline.
    Sequence& Insert(float atTime, Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

    // Seconds of one pass of the timeline.
    double Length() const { return length_; }

  protected:
    void Startup() override;
    void Apply(double eased) override;
    void OnPassEnd(LoopType type) override;
    void OnKilled() override;

  private:
    struct Item {
        double start;
        Tween* tween;  // owned by the manager, killed with the sequence
        std::function<void()> callback;
        bool fired = false;
    };

    bool Accepts(Tween& tween);
    void Place(double start, Tween* tween, std::function<void()> callback);
    void Shift(double seconds);
    void RunTo(double time);

    std::vector<Item> items_;
    double length_ = 0.0;
    double lastStart_ = 0.0;
    double time_ = 0.0;  // where the timeline stands
};

}  // namespace engine
