/*
 * Plays child tweens and callbacks on one timeline. The building methods screen a tween with
 * Accepts and let Place record it with its start time, which is possible until the sequence
 * starts. Startup sorts the items, then Apply converts progress to seconds and RunTo moves each
 * due child to its local time. OnPassEnd readies the items for another loop, and a kill is passed
 * on to the children.
 */
#include "engine/tween/sequence.h"

#include "engine/core/log.h"

#include <algorithm>

namespace engine {

namespace {
// Same allowance as a tween's end: a callback placed where a tween ends runs in its frame.
constexpr double kTimeSlack = 1e-6;
}  // namespace

Sequence::Sequence() : TweenOf<Sequence>(nullptr, 0.0) {
    // The children carry their own eases; the timeline itself runs evenly.
    Tween::SetEase(Ease::Linear);
}

bool Sequence::Accepts(Tween& t) {
    if (IsStarted()) {
        Log::Warn("Sequence: cannot add to a sequence that has started");
        return false;
    }
    if (&t == this || !t.IsActive() || t.IsNested() || t.IsStarted()) {
        Log::Warn("Sequence: only a fresh tween can be added (not started, not in a sequence)");
        return false;
    }
    // Adding a sequence that already contains this one would close a loop of parents.
    for (const Tween* p = parent_; p; p = p->parent_)
        if (p == &t)
            return false;
    if (t.speedBased_) {
        Log::Warn("Sequence: a speed-based tween cannot be added; give it a duration");
        return false;
    }
    if (t.loops_ < 0) {
        Log::Warn("Sequence: an endless tween inside a sequence plays once");
        // Place needs a finite span to work out the length.
        t.loops_ = 1;
    }
    return true;
}

void Sequence::Place(double start, Tween* t, std::function<void()> callback) {
    if (t) {
        t->parent_ = this;
        // The sequence takes over the target of the first child that has one.
        if (!hasTarget_ && t->hasTarget_) {
            target_ = t->target_;
            hasTarget_ = true;
        }
        // The longest reach counts: in a 2 s sequence, a 1 s tween placed at 0.5 leaves the length
        // at 2.
        length_ = std::max(length_, start + t->Span());
    } else {
        length_ = std::max(length_, start);
    }
    items_.push_back(Item{start, t, std::move(callback)});
    duration_ = length_;
}

// lastStart_ moves along, so a later Join still lines up with the same tween.
void Sequence::Shift(double seconds) {
    for (auto& item : items_)
        item.start += seconds;
    length_ += seconds;
    lastStart_ += seconds;
    duration_ = length_;
}

Sequence& Sequence::Append(Tween& t) {
    if (!Accepts(t))
        return *this;
    // After a 1 s tween, appending a 2 s one starts it at 1 and makes the length 3. lastStart_
    // becomes 1, where Join will place its tween.
    lastStart_ = length_;
    Place(length_, &t, nullptr);
    return *this;
}

Sequence& Sequence::Prepend(Tween& t) {
    if (!Accepts(t))
        return *this;
    // Shifted before placing, or the new tween would be pushed back as well.
    Shift(t.Span());
    lastStart_ = 0.0;
    Place(0.0, &t, nullptr);
    return *this;
}

Sequence& Sequence::Join(Tween& t) {
    if (!Accepts(t))
        return *this;
    // lastStart_ is left alone, so several joins in a row share one start.
    Place(lastStart_, &t, nullptr);
    return *this;
}

Sequence& Sequence::Insert(float atTime, Tween& t) {
    if (!Accepts(t))
        return *this;
    lastStart_ = std::max(0.0, static_cast<double>(atTime));
    Place(lastStart_, &t, nullptr);
    return *this;
}

// A negative interval counts as zero. The gap does not move lastStart_, so Join still goes beside
// the last tween.
Sequence& Sequence::AppendInterval(float seconds) {
    if (!IsStarted())
        length_ += std::max(0.0, static_cast<double>(seconds));
    duration_ = length_;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!IsStarted())
        Shift(std::max(0.0, static_cast<double>(seconds)));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (!IsStarted())
        Place(length_, nullptr, std::move(callback));
    return *this;
}

// A time beyond the present end lengthens the sequence to reach it.
Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (!IsStarted())
        Place(std::max(0.0, static_cast<double>(atTime)), nullptr, std::move(callback));
    return *this;
}

void Sequence::Startup() {
    // Play in time order; things placed at the same time keep the order they were added in.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });
    duration_ = length_;
}

void Sequence::Apply(double eased) { RunTo(eased * length_); }

void Sequence::RunTo(double time) {
    if (time >= time_ && !Seeking()) {
        time_ = time;
        for (auto& item : items_) {
            // A callback or child may have killed the sequence during this loop.
            if (killed_)
                return;
            if (time < item.start - kTimeSlack)
                break;  // sorted: nothing later is due yet
            if (item.tween) {
                // Local time: at 1.25 s, a child starting at 1 goes to 0.25.
                if (!item.tween->finished_)
                    item.tween->GotoTime(time - item.start);
            } else if (!item.fired) {
                // Set before the call, so a callback that leads back into RunTo is not run twice.
                item.fired = true;
                if (item.callback)
                    item.callback();
            }
        }
        return;
    }
    // Backwards (a yoyo loop, a rewind): latest first so the earliest values win; no callbacks.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (Tween* t = it->tween) {
            // Untouched children and those already over by this time keep their values: with start
            // 1 and span 2, time 3.5 skips it.
            if (!t->started_ || time - it->start >= t->Span())
                continue;
            t->finished_ = false;
            // Times before the child's start are held at 0, which puts its starting values back.
            t->GotoTime(std::max(time - it->start, 0.0), true);
        } else if (time <= it->start) {
            // Passed backwards, a callback is armed again for the next forward run.
            it->fired = false;
        }
    }
    time_ = time;
}

void Sequence::OnPassEnd(LoopType type) {
    for (auto& item : items_) {
        item.fired = false;
        if (item.tween)
            item.tween->finished_ = false;
    }
    // A restart rewinds the children to their starting values without running callbacks; other
    // loop types carry on from where the pass ended.
    if (type == LoopType::Restart) {
        seeking_ = true;
        RunTo(0.0);
        seeking_ = false;
    }
}

void Sequence::OnKilled() {
    for (auto& item : items_)
        if (item.tween)
            item.tween->KillNow();
}

}  // namespace engine
