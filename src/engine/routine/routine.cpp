#include "engine/routine/routine.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/routine/routine_scheduler.h"

#include <algorithm>
#include <optional>

namespace engine {

namespace {
// A routine's wait counts as over this close to its end, so 15 frames of 1/60 s make 0.25 s.
constexpr double kTimeSlack = 1e-7;
}  // namespace

// An ended child hands control straight to its parent. An ended top routine marks the state done
// and returns to whoever resumed it; its frame stays allocated until Finish destroys it.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    if (h.promise().continuation)
        return h.promise().continuation;
    if (h.promise().state)
        h.promise().state->done = true;
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_)
            handle_.destroy();
        handle_ = o.handle_;
        // The source must let go, or both destructors would destroy the same frame.
        o.handle_ = {};
    }
    return *this;
}

// An awaited child's Routine lives in the parent's frame, so destroying the parent destroys
// suspended children too.
Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState* s = h.promise().state;
    const FrameTime& clock = World::Current().Clock();
    s->resumePoint = h;
    s->wait = kind;
    s->sinceFrame = clock.frameCount;
    s->predicate = std::move(predicate);
    // Game time carries only within the routine: a routine started as another one's wait
    // ends (the queue's next tick) keeps its own count from this frame.
    if (kind == WaitKind::Scaled)
        s->until = clock.time + seconds - s->carried * clock.timeScale;
    if (kind == WaitKind::Unscaled)
        s->until = clock.unscaledTime + seconds - World::Current().CarriedSeconds();
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->done && !s->stopRequested;
}

RoutineScheduler::RoutineScheduler() {
    hookId_ = World::Current().AddFrameHook(FramePhase::AfterUpdate, [this] { Tick(); });
}

// The hook captures this, so it must not outlive the scheduler.
RoutineScheduler::~RoutineScheduler() {
    for (auto& s : routines_)
        Finish(*s);
    if (World::HasCurrent())
        World::Current().RemoveFrameHook(hookId_);
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine.Valid())
        return {};
    auto s = std::make_shared<RoutineState>();
    s->owner = owner;
    s->ownerHandle = Handle<Behaviour>(owner);
    s->top = routine.Release();
    s->top.promise().state = s.get();
    s->resumePoint = s->top;
    // Listed before the first run, so a StopAll called from inside the routine already finds it.
    routines_.push_back(s);
    // Runs at once up to its first wait, as a caller expects of a started routine.
    Resume(s);
    return RoutineHandle(s);
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
    const FrameTime& clock = World::Current().Clock();
    // How long ago the wait's time passed: what follows it counts from then. A routine's first
    // run (at its start) is inside its caller's moment and carries that.
    double late = 0.0;
    if (s->wait == WaitKind::Scaled && clock.timeScale > 0.0)
        late = (clock.time - s->until) / clock.timeScale;
    else if (s->wait == WaitKind::Unscaled)
        late = clock.unscaledTime - s->until;
    late = CarriedTime::Lateness(late, clock);
    const bool started = s->wait == WaitKind::None;
    std::optional<CarriedTime> moment;
    if (!started)
        moment.emplace(late);
    s->carried = late;
    s->running = true;
    s->wait = WaitKind::None;
    s->resumePoint.resume();
    s->running = false;
    s->carried = 0.0;
    if (s->done || s->stopRequested)
        Finish(*s);
}

// A running frame cannot be destroyed under itself, so that case only leaves a flag for Resume.
// Clearing top makes a second call harmless.
void RoutineScheduler::Finish(RoutineState& s) {
    if (s.running) {
        s.stopRequested = true;  // destroyed once it next suspends
        return;
    }
    if (s.top) {
        s.top.destroy();
        s.top = {};
    }
    s.done = true;
    s.predicate = nullptr;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto s = handle.Lock())
        Finish(*s);
}

void RoutineScheduler::StopAll(Behaviour* owner) {
    for (auto& s : routines_)
        if (s->owner == owner)
            Finish(*s);
}

bool RoutineScheduler::Ready(const RoutineState& s) const {
    const FrameTime& clock = World::Current().Clock();
    // A wait begun in frame 10 is first looked at in frame 11, even if its predicate already
    // holds.
    if (clock.frameCount <= s.sinceFrame)
        return false;
    switch (s.wait) {
        case WaitKind::None:
        case WaitKind::Frame: return true;
        case WaitKind::Scaled: return clock.time + kTimeSlack >= s.until;
        case WaitKind::Unscaled: return clock.unscaledTime + kTimeSlack >= s.until;
        case WaitKind::Until: return !s.predicate || s.predicate();
    }
    return true;
}

void RoutineScheduler::Tick() {
    // By index: routines started during the pass are checked too, and wait their frame.
    for (size_t i = 0; i < routines_.size(); ++i) {
        // Most routines are waiting: they are only looked at. The one resumed is held by a copy,
        // as what it runs may start routines and move the list.
        const RoutineState& peek = *routines_[i];
        if (peek.done || (peek.ownerHandle && !Ready(peek)))
            continue;
        auto s = routines_[i];
        if (!s->ownerHandle)
            Finish(*s);
        else
            Resume(s);
    }
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

}  // namespace engine
