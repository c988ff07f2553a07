#include "game/services/event_sender.h"

#include "game/services/event_store.h"
#include "game/services/http_client.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace QuillfenSDK {

EventSender::EventSender(std::filesystem::path storeFile, Options options)
    : storeFile_(std::move(storeFile)), options_(std::move(options)) {
    thread_ = std::thread([this] { Run(); });
}

EventSender::~EventSender() {
    stop_.store(true);
    if (thread_.joinable())
        thread_.join();
}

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

// The sender logs through spdlog itself: the game's log listeners belong to the main thread.
void EventSender::Run() {
    std::unique_ptr<EventStore> store;
    double retry = options_.retryFirstSeconds;
    // Events are marked oldest first, so everything up to the last batch marked is sent.
    int64_t markedUpTo = 0;
    std::string lastProblem;
    auto failed = [&](const std::string& problem) {
        stats_.failures.fetch_add(1);
        if (problem != lastProblem)
            spdlog::warn("{}events not sent to {}: {}; trying again in {:.1f} s",
                         "====> Quillfen SDK: ", HttpClient::Redacted(options_.endpoint), problem,
                         retry);
        lastProblem = problem;
        const bool go = Pause(retry, false);
        retry = std::min(retry * 2.0, options_.retryMaxSeconds);
        return go;
    };
    while (!stop_.load()) {
        if (!store) {
            std::string error;
            store = EventStore::OpenExisting(storeFile_, &error);
            if (!store) {
                if (!failed("the event store cannot be read: " + error))
                    return;
                continue;
            }
        }
        const std::vector<StoredEvent> batch = store->Unsent(options_.batchSize, markedUpTo);
        if (batch.empty()) {
            if (!Pause(options_.idlePollSeconds, true))
                return;
            continue;
        }
        HttpRequest request;
        request.url = options_.endpoint;
        request.method = "POST";
        request.headers = {"Content-Type: " + options_.contentType};
        request.timeLimitSeconds = options_.timeLimitSeconds;
        request.user = options_.user;
        request.password = options_.password;
        request.maxResponseBytes = 64 * 1024;
        std::vector<int64_t> seqs;
        for (const StoredEvent& e : batch) {
            request.body += EventStore::ToJsonLine(e, options_.device);
            request.body += '\n';
            seqs.push_back(e.seq);
        }
        const HttpResponse response = HttpClient::Send(request, &stop_);
        if (stop_.load())
            return;
        if (!response.error.empty()) {
            if (!failed(response.error))
                return;
            continue;
        }
        if (response.status < 200 || response.status >= 300) {
            if (!failed("HTTP " + std::to_string(response.status)))
                return;
            continue;
        }
        if (!store->MarkSent(seqs)) {
            // Sent but not marked: they go again and the collector drops the repeats by id.
            if (!failed("the event store did not take the sent marks"))
                return;
            continue;
        }
        if (!lastProblem.empty())
            spdlog::info("{}events reach {} again",
                         "====> Quillfen SDK: ", HttpClient::Redacted(options_.endpoint));
        lastProblem.clear();
        retry = options_.retryFirstSeconds;
        markedUpTo = seqs.back();
        stats_.sent.fetch_add(static_cast<int64_t>(seqs.size()));
        stats_.batches.fetch_add(1);
    }
}

}  // namespace QuillfenSDK
