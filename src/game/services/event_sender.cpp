/*
 * Delivers stored events to the collector from a thread of its own, started by the constructor and
 * joined by the destructor. Each round reads a batch of unsent events, sets aside what the privacy
 * gate refuses, posts the rest as one JSON line per event and marks them sent after a 2xx answer.
 * Any other outcome leaves the batch without sent marks and waits, longer each time up to a limit,
 * before the next round. The waits check the stop flag in short steps, so a long delay does not
 * hold up closing.
 */
#include "game/services/event_sender.h"

#include "game/services/event_store.h"
#include "game/services/http_client.h"
#include "game/services/http_policy.h"
#include "game/services/retry_hold.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace QuillfenSDK {

EventSender::EventSender(std::filesystem::path storeFile, Options options,
                         std::shared_ptr<const PrivacyGate> privacy)
    : storeFile_(std::move(storeFile)),
      options_(std::move(options)),
      privacy_(privacy ? std::move(privacy) : std::make_shared<PrivacyGate>()) {
    // Started in the body, once the store path, the options and the gate it reads are in place.
    thread_ = std::thread([this] { Run(); });
}

EventSender::~EventSender() {
    stop_.store(true);
    if (thread_.joinable())
        thread_.join();
}

// Sleeps in 10 ms steps and returns false only when the sender is stopping. A wakeable pause also
// ends early on a wake, and the exchange consumes that wake so it counts once.
bool EventSender::Pause(double seconds, bool wakeable) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (stop_.load())
            return false;
        if (wakeable && wake_.exchange(false))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !stop_.load();
}

// The wait after a failure or for a server's hold. New events do not shorten it; a wake raised
// meanwhile stays set and ends the next idle pause.
bool EventSender::Wait(double seconds) {
    waiting_.store(true, std::memory_order_release);
    const bool go = Pause(seconds, false);
    waiting_.store(false, std::memory_order_release);
    return go;
}

// The sender logs through spdlog itself: the game's log listeners belong to the main thread.
void EventSender::Run() {
    std::unique_ptr<EventStore> store;
    double retry = options_.retryFirstSeconds;
    // Events are marked oldest first, so everything up to the last batch marked is sent.
    int64_t markedUpTo = 0;
    std::string lastProblem;
    uint64_t seen = 0;
    RetryHold hold(storeFile_.string() + ".retry-after");
    if (const double left = hold.Remaining(); left > 0) {
        spdlog::info("{}events wait {:.0f} s more, as {} asked before the game closed",
                     "====> Quillfen SDK: ", left, HttpClient::Redacted(options_.endpoint));
        if (!Wait(left))
            return;
    }
    // serverWait: what the collector's Retry-After asked for, when it did.
    auto failed = [&](const std::string& problem, double serverWait = -1.0) {
        stats_.failures.fetch_add(1);
        // The longer of the two delays wins; -1 means the server asked for nothing. With retry at
        // 4 s and a Retry-After of 30 s the wait is 30 s, while the next own delay is still 8 s.
        const double wait = std::max(retry, serverWait);
        // The same problem in a row is logged once, though every failure is counted.
        if (problem != lastProblem)
            spdlog::warn("{}events not sent to {}: {}; trying again in {:.1f} s",
                         "====> Quillfen SDK: ", HttpClient::Redacted(options_.endpoint), problem,
                         wait);
        lastProblem = problem;
        const bool go = Wait(wait);
        // Doubles up to the limit: from 5 s with a limit of 60 s the delays are 5, 10, 20, 40, 60,
        // 60.
        retry = std::min(retry * 2.0, options_.retryMaxSeconds);
        return go;
    };
    while (!stop_.load()) {
        // Read before the store is, so the number published as idle never covers a wake counted
        // after this round began its read.
        seen = wakes_.load(std::memory_order_acquire);
        if (!store) {
            std::string error;
            store = EventStore::OpenExisting(storeFile_, &error);
            if (!store) {
                if (!failed("the event store cannot be read: " + error))
                    return;
                continue;
            }
        }
        // Before the privacy answer nothing is read for sending at all.
        std::vector<StoredEvent> batch;
        if (privacy_->Answered())
            batch = store->Unsent(options_.batchSize, markedUpTo);
        std::vector<int64_t> withheld;
        std::erase_if(batch, [&](const StoredEvent& e) {
            // True here means the event stays on this machine: it leaves the batch and its number
            // is kept for the withheld mark.
            const bool keep = !privacy_->MayPost(e);
            if (keep)
                withheld.push_back(e.seq);
            return keep;
        });
        if (!withheld.empty()) {
            if (!store->MarkWithheld(withheld)) {
                if (!failed("the event store did not take the withheld marks"))
                    return;
                continue;
            }
            // The whole batch was withheld, so the next round goes on behind it at once instead of
            // idling; more events may follow.
            if (batch.empty()) {
                markedUpTo = withheld.back();
                continue;
            }
        }
        if (batch.empty()) {
            idleAt_.store(seen, std::memory_order_release);
            if (!Pause(options_.idlePollSeconds, true))
                return;
            continue;
        }
        HttpRequest request;
        request.url = options_.endpoint;
        request.method = "POST";
        request.headers = {"Content-Type: " + options_.contentType};
        request.timeLimitSeconds = options_.timeLimitSeconds;
        // Only the status counts: a 2xx of any length is a delivery.
        request.keepBody = false;
        request.user = options_.user;
        request.password = options_.password;
        std::vector<int64_t> seqs;
        for (const StoredEvent& e : batch) {
            request.body += EventStore::ToJsonLine(e, options_.device);
            request.body += '\n';
            seqs.push_back(e.seq);
        }
        const HttpResponse response =
            HttpPolicy::Exchange(request, HttpPolicy::Redirects::None, &stop_);
        // A stop during the exchange ends the thread before any mark is made, even if the batch
        // had arrived.
        if (stop_.load())
            return;
        if (!response.error.empty()) {
            if (!failed(response.error))
                return;
            continue;
        }
        if (HttpPolicy::IsRedirect(response.status)) {
            // A portal's login page or a moved collector: no delivery. Where it pointed goes to
            // the log for whoever runs the collector.
            const std::string to = response.location.empty()
                                       ? "no Location"
                                       : "Location " + HttpClient::Redacted(HttpPolicy::Resolve(
                                                           options_.endpoint, response.location));
            if (!failed(fmt::format("HTTP {} redirect ({}) not followed", response.status, to)))
                return;
            continue;
        }
        if (response.status < 200 || response.status >= 300) {
            const double serverWait =
                response.status == 429 || response.status == 503
                    ? HttpPolicy::RetryAfterSeconds(response.retryAfter, std::time(nullptr))
                    : -1.0;
            // Noted before the wait starts, so that a game closed in the middle of it still
            // honours the rest at its next start.
            if (serverWait > 0)
                hold.Hold(serverWait);
            if (!failed("HTTP " + std::to_string(response.status), serverWait))
                return;
            continue;
        }
        if (!store->MarkSent(seqs)) {
            // Sent but not marked: they go again and the collector drops the repeats by id.
            if (!failed("the event store did not take the sent marks"))
                return;
            continue;
        }
        // Reached only after a marked delivery: the hold, the remembered problem and the grown
        // delay all start afresh.
        hold.Clear();
        if (!lastProblem.empty())
            spdlog::info("{}events reach {} again",
                         "====> Quillfen SDK: ", HttpClient::Redacted(options_.endpoint));
        lastProblem.clear();
        retry = options_.retryFirstSeconds;
        // The withheld events can lie behind the last one sent. With 11 to 13 sent and 14
        // withheld, the next read starts from 14 and not from 13.
        markedUpTo = std::max(seqs.back(), withheld.empty() ? 0 : withheld.back());
        stats_.sent.fetch_add(static_cast<int64_t>(seqs.size()));
        stats_.batches.fetch_add(1);
    }
}

}  // namespace QuillfenSDK
