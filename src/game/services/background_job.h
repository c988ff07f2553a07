#pragma once
// One piece of work on a worker thread of the services, whose result the main thread collects
// by polling Ready() once a frame (a routine's WaitUntil), so the game never waits on it and no
// game code takes a lock. Destroying the job asks the work to give up (Cancelled()) and joins.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace QuillfenSDK {

template <class T>
class BackgroundJob {
  public:
    BackgroundJob() = default;
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;
    ~BackgroundJob() { Join(); }

    // work receives the cancel flag to poll; a job already running is cancelled and joined.
    void Start(std::function<T(const std::atomic<bool>& cancel)> work) {
        Join();
        state_ = std::make_shared<State>();
        thread_ = std::thread([state = state_, work = std::move(work)] {
            state->result = work(state->cancel);
            state->done.store(true, std::memory_order_release);
        });
    }
    bool Running() const { return state_ && !Ready(); }
    bool Ready() const { return state_ && state_->done.load(std::memory_order_acquire); }
    // The result, once Ready(); the job is then idle again.
    T Take() {
        if (thread_.joinable())
            thread_.join();
        T out = std::move(*state_->result);
        state_.reset();
        return out;
    }

  private:
    struct State {
        std::atomic<bool> cancel{false};
        std::atomic<bool> done{false};
        std::optional<T> result;
    };
    void Join() {
        if (state_)
            state_->cancel.store(true);
        if (thread_.joinable())
            thread_.join();
    }
    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace QuillfenSDK
