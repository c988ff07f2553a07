#pragma once
// Posts the stored events to a collector over HTTP, on its own thread and its own connection to
// the event store: batches of newline-delimited JSON (one event per line, oldest first), marked
// sent only once the collector answered 2xx. A failure (refused, slow, not 2xx, a redirect, which
// is never followed) waits and tries the same batch again, the wait doubling up to a ceiling or
// as long as the collector's Retry-After asks. Nothing is posted before the player's privacy
// answer, and a decline keeps the events that need consent back for good (PrivacyGate).
// Delivery is at least once: a batch
// the collector took just before the game was killed is sent again next run, and the event ids
// let the collector drop the repeats.
#include "game/services/privacy_gate.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace QuillfenSDK {

class EventSender {
  public:
    struct Options {
        std::string endpoint;
        // The body is newline-delimited JSON whatever this says; some collectors take such a
        // body only under "application/json".
        std::string contentType = "application/x-ndjson";
        // HTTP Basic credentials for the store; none when user is empty.
        std::string user;
        std::string password;
        // This install's id, written into every row (see EventStore::ToJsonLine).
        std::string device;
        size_t batchSize = 200;
        double timeLimitSeconds = 10.0;
        double retryFirstSeconds = 1.0;
        double retryMaxSeconds = 60.0;
        // How often an idle sender looks for new events.
        double idlePollSeconds = 0.5;
    };
    struct Stats {
        std::atomic<int64_t> sent{0};
        std::atomic<int64_t> batches{0};
        std::atomic<int64_t> failures{0};
    };

    // privacy: the answer that decides what may go out (a gate of its own when none is given:
    // then nothing is posted until it is set).
    EventSender(std::filesystem::path storeFile, Options options,
                std::shared_ptr<const PrivacyGate> privacy = nullptr);
    // Stops: a transfer under way is abandoned (its batch stays unsent) and the thread joined.
    ~EventSender();
    EventSender(const EventSender&) = delete;
    EventSender& operator=(const EventSender&) = delete;

    // Something new was appended: look now rather than at the next poll.
    void Wake() {
        wakes_.fetch_add(1, std::memory_order_acq_rel);
        wake_.store(true, std::memory_order_release);
    }
    const Stats& Counters() const { return stats_; }
    // Nothing it may post is waiting (or the last try failed and it waits to try again): a
    // run about to end has nothing to wait for.
    // Counted against the wakes, so an event appended just after the sender found nothing
    // makes it busy again until it has looked once more; a wait before trying again (after a
    // failure, or a collector's hold) is idle whatever arrives meanwhile.
    bool Idle() const {
        return waiting_.load(std::memory_order_acquire) ||
               idleAt_.load(std::memory_order_acquire) == wakes_.load(std::memory_order_acquire);
    }

  private:
    void Run();
    // Sleeps up to seconds; false when asked to stop.
    bool Pause(double seconds, bool wakeable);
    // The same, idle meanwhile: the wait before trying again.
    bool Wait(double seconds);

    std::filesystem::path storeFile_;
    Options options_;
    Stats stats_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> wake_{false};
    std::atomic<uint64_t> wakes_{0};
    // The wake count seen when it last found nothing to do (or failed and waits).
    std::atomic<uint64_t> idleAt_{UINT64_MAX};
    std::atomic<bool> waiting_{false};
    std::shared_ptr<const PrivacyGate> privacy_;
    std::thread thread_;
};

}  // namespace QuillfenSDK
