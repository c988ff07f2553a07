/*
 * Runs an EventSender against an HTTP server on the loopback interface and checks what reaches it.
 * A test writes events to a store file, starts a sender on that path and then polls the sender's
 * counters or the file, since the sending goes on while the test waits. The collector counts how
 * often it received each id, so a loss shows as a missing id and a repeat as a count above one.
 * The kill test also needs a sender in another process, which it gets by running this same binary
 * again with a filter.
 */
#include "game/services/event_sender.h"
#include "game/services/event_store.h"
#include "support/loopback_server.h"
#include "support/services_run.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>

namespace QuillfenSDK {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A collector's HTTP input: newline-delimited JSON in, every line's id counted.
class Collector {
  public:
    // The handler runs on the server's threads while the test reads from its own, so what they
    // share is atomic or guarded by mutex_.
    Collector() {
        server_.Http().Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
            // Requests count from 1: with failFirst = 2, requests 1 and 2 get a 500, and request 3
            // is the first whose ids are counted and the one holdFirst delays.
            const int request = ++requests_;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                contentType_ = req.get_header_value("Content-Type");
                // Ids are counted before the reply goes out, so a batch whose sender dies while
                // waiting is already in seen_; the kill test relies on this.
                if (request > failFirst) {
                    std::istringstream lines(req.body);
                    std::string line;
                    while (std::getline(lines, line))
                        ++seen_[nlohmann::json::parse(line).at("id").get<std::string>()];
                }
            }
            if (request <= failFirst) {
                res.status = 500;
                return;
            }
            // The lock is released by now, so a held reply does not block the test's calls to
            // Seen() or Distinct().
            if (holdFirst > 0ms && request == failFirst + 1) {
                firstArrived = true;
                std::this_thread::sleep_for(holdFirst);
            }
            res.status = 200;
        });
    }
    int Start(int port = 0) { return server_.Start(port); }
    std::string Url() const { return server_.Url("/events"); }
    // Distinct ids received, and how many lines arrived in all.
    size_t Distinct() {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_.size();
    }
    // Equal to Distinct() only when no id came twice.
    size_t Lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t n = 0;
        for (auto& [id, count] : seen_)
            n += count;
        return n;
    }
    std::map<std::string, int> Seen() {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }
    std::string ContentType() {
        std::lock_guard<std::mutex> lock(mutex_);
        return contentType_;
    }

    // Set the two knobs before Start(): the handler reads them without the lock.
    int failFirst = 0;
    std::chrono::milliseconds holdFirst{0};
    std::atomic<bool> firstArrived{false};

  private:
    LoopbackServer server_;
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::map<std::string, int> seen_;
    std::string contentType_;
};

// The waits between tries are short, 0.02 s growing to at most 0.1 s, so several retries fit well
// inside WaitFor's ten seconds.
EventSender::Options Quick(const std::string& url, size_t batch = 10) {
    EventSender::Options o;
    o.endpoint = url;
    o.batchSize = batch;
    o.timeLimitSeconds = 5.0;
    o.retryFirstSeconds = 0.02;
    o.retryMaxSeconds = 0.1;
    o.idlePollSeconds = 0.02;
    return o;
}

bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit = 10s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so one that already holds succeeds whatever the
    // limit.
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

fs::path StoreWith(int events, std::vector<std::string>* ids = nullptr) {
    const fs::path file = ServicesRun::NewDataDir("sender") / "events.db";
    // The store closes when this function returns; the sender gets only the path and opens the
    // file itself.
    auto store = EventStore::Open(file);
    for (int i = 0; i < events; ++i) {
        std::string id = store->Append("analytics", "e" + std::to_string(i), {{"i", i}}, "s");
        if (ids)
            ids->push_back(id);
    }
    return file;
}

// The player said yes: everything may go.
std::shared_ptr<PrivacyGate> Accepted() {
    auto gate = std::make_shared<PrivacyGate>();
    gate->Set(true);
    return gate;
}

// Opens the file anew on each call, so it tells what is on disk and not what a sender has counted.
// The 100000 is just a cap far above the events used here.
size_t Unsent(const fs::path& file) { return EventStore::Open(file)->Unsent(100000).size(); }

TEST(EventSenderTest, EveryEventArrivesOnceAndIsMarkedSent) {
    Collector collector;
    collector.Start();
    const fs::path file = StoreWith(25);
    EventSender sender(file, Quick(collector.Url()), Accepted());
    ASSERT_TRUE(WaitFor([&] { return sender.Counters().sent.load() == 25; }));
    EXPECT_EQ(collector.Distinct(), 25u);
    EXPECT_EQ(collector.Lines(), 25u);
    EXPECT_EQ(collector.ContentType(), "application/x-ndjson");
    // 25 events in batches of 10 go as 10, 10 and 5.
    EXPECT_EQ(sender.Counters().batches.load(), 3);
    EXPECT_EQ(Unsent(file), 0u);
}

TEST(EventSenderTest, TheMakersContentTypeGoesWithEveryBatch) {
    Collector collector;
    collector.Start();
    EventSender::Options options = Quick(collector.Url());
    options.contentType = "application/json";
    EventSender sender(StoreWith(3), options, Accepted());
    ASSERT_TRUE(WaitFor([&] { return sender.Counters().sent.load() == 3; }));
    EXPECT_EQ(collector.ContentType(), "application/json");
}

TEST(EventSenderTest, AServerErrorKeepsTheBatchUntilItIsTaken) {
    Collector collector;
    collector.failFirst = 2;
    collector.Start();
    const fs::path file = StoreWith(5);
    EventSender sender(file, Quick(collector.Url()), Accepted());
    ASSERT_TRUE(WaitFor([&] { return sender.Counters().sent.load() == 5; }));
    // Five events fit in one batch, so the two failures are the same batch refused twice, and the
    // third request delivers it.
    EXPECT_EQ(sender.Counters().failures.load(), 2);
    EXPECT_EQ(collector.Distinct(), 5u);
    EXPECT_EQ(Unsent(file), 0u);
}

TEST(EventSenderTest, ARefusedConnectionIsRetriedUntilTheCollectorIsUp) {
    // Borrows a port and gives it back when the probe is destroyed, so that connections to it are
    // refused until the collector starts there.
    int port = 0;
    {
        LoopbackServer probe;
        port = probe.Start();
    }
    const fs::path file = StoreWith(3);
    EventSender sender(file, Quick("http://127.0.0.1:" + std::to_string(port) + "/events"),
                       Accepted());
    // Two failures, not one, show that the sender tries again while nobody listens.
    ASSERT_TRUE(WaitFor([&] { return sender.Counters().failures.load() >= 2; }));
    EXPECT_EQ(Unsent(file), 3u);
    Collector collector;
    // The sender's address was fixed when it was made, so the collector has to get exactly this
    // port.
    ASSERT_EQ(collector.Start(port), port);
    ASSERT_TRUE(WaitFor([&] { return sender.Counters().sent.load() == 3; }));
    EXPECT_EQ(collector.Distinct(), 3u);
}

// The game killed while the collector is taking a batch: nothing was marked sent, so the next
// run sends it again and every event arrives; the repeats carry the same ids.
TEST(EventSenderTest, AKillMidUploadLosesNothingAndRepeatsCarryTheirIds) {
    Collector collector;
    collector.holdFirst = 3000ms;
    collector.Start();
    std::vector<std::string> ids;
    const fs::path file = StoreWith(30, &ids);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The game: a sender in its own process, with nothing else of the test's.
        const std::string self = "/proc/self/exe";
        ::setenv("TOLLBERRY_SENDER_CHILD", (file.string() + "|" + collector.Url()).c_str(), 1);
        ::execl(self.c_str(), self.c_str(), "--gtest_filter=EventSenderChild.Sends", nullptr);
        // Reached only if execl fails; leaves at once, without running the parent's cleanup in the
        // copied process.
        std::_Exit(127);
    }
    // The flag is set after the ids are counted and before the 3 s hold, so the kill lands while
    // the batch is received but unanswered.
    ASSERT_TRUE(WaitFor([&] { return collector.firstArrived.load(); }));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Shows the child was still running when killed and had not ended by itself.
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Unsent(file), 30u);

    EventSender next(file, Quick(collector.Url()), Accepted());
    ASSERT_TRUE(WaitFor([&] { return Unsent(file) == 0; }));
    const auto seen = collector.Seen();
    for (const std::string& id : ids)
        EXPECT_GE(seen.count(id), 1u) << id;
    EXPECT_EQ(seen.size(), 30u);
    // The batch the collector held when the game died came twice; the ids tell it so.
    int repeated = 0;
    for (const auto& [id, count] : seen)
        repeated += count > 1;
    // 30 events make three batches of 10, of which the child had delivered one: 10 ids count
    // twice, the other 20 once.
    EXPECT_EQ(repeated, 10);
}

// The child half of the kill test; in an ordinary run the variable is unset and it skips.
TEST(EventSenderChild, Sends) {
    const char* setup = std::getenv("TOLLBERRY_SENDER_CHILD");
    if (!setup)
        GTEST_SKIP() << "run by the kill test in a process of its own";
    const std::string text = setup;
    // Splits at the first bar, so the store's path must not contain one.
    const size_t bar = text.find('|');
    EventSender sender(text.substr(0, bar), Quick(text.substr(bar + 1)), Accepted());
    // Keeps the sender alive until the parent kills it, and ends the child after a minute if that
    // never happens.
    std::this_thread::sleep_for(60s);
}

}  // namespace
}  // namespace QuillfenSDK
