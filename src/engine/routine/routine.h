#pragma once
// Timed routines on C++20 coroutines. A routine is a function returning Routine that awaits
// waits; the world resumes it once per frame, after Update, when its wait is over:
//
//   Routine Blink() { co_await Wait(0.25); Show(); co_await NextFrame(); co_await Child(); }
//
// Waits resume on the first frame at which their time has passed, and never in the frame that
// started them. A timed wait that follows another in the same routine counts from the moment
// the first one's time passed, not from the frame that noticed it; so does a real-time wait or
// an interface tween started as a timed wait ends (CarriedTime). A chain of waits thus lasts
// the sum of its lengths, rounded up to a frame once rather than once a link. A routine belongs
// to the Behaviour that started it and dies with it.
#include "engine/object/handle.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Behaviour;
struct RoutineState;

class Routine {
  public:
    struct promise_type {
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
        RoutineState* state = nullptr;         // shared by a routine and its children
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it as a child; the parent goes on when the child ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            child.promise().continuation = parent;
            child.promise().state = parent.promise().state;
            return child;
        }
        void await_resume() noexcept {}
    };
    ChildAwaiter operator co_await() & noexcept { return {handle_}; }
    ChildAwaiter operator co_await() && noexcept { return {handle_}; }

  private:
    Handle handle_;
};

enum class WaitKind { None, Frame, Scaled, Unscaled, Until };

// What the innermost running frame of a routine waits for.
struct RoutineState {
    Behaviour* owner = nullptr;  // compared only; liveness goes through ownerHandle
    Handle<Behaviour> ownerHandle;
    Routine::Handle top;
    std::coroutine_handle<> resumePoint;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    // While it resumes from a timed wait: how late (real seconds) that wait's end was seen.
    double carried = 0.0;
    int64_t sinceFrame = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool stopRequested = false;
    bool done = false;
};

// Suspends the awaiting routine and records what wakes it.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() noexcept {}
};

// Scaled game time: stops while the time scale is zero.
inline WaitAwaiter Wait(double seconds) { return {WaitKind::Scaled, seconds, {}}; }
inline WaitAwaiter WaitRealtime(double seconds) { return {WaitKind::Unscaled, seconds, {}}; }
inline WaitAwaiter NextFrame() { return {WaitKind::Frame, 0.0, {}}; }
inline WaitAwaiter WaitUntil(std::function<bool()> pred) {
    return {WaitKind::Until, 0.0, std::move(pred)};
}
inline WaitAwaiter WaitWhile(std::function<bool()> pred) {
    return {WaitKind::Until, 0.0, [p = std::move(pred)] { return !p(); }};
}

// A weak reference to a started routine, for StopRoutine and "is it still going?".
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    std::shared_ptr<RoutineState> Lock() const { return state_.lock(); }

  private:
    std::weak_ptr<RoutineState> state_;
};

}  // namespace engine
