#include "game/services/event_sender.h"
#include "game/services/event_store.h"
#include "game/services/sdk_manager.h"
#include "support/loopback_server.h"
#include "support/services_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <sstream>

namespace QuillfenSDK {
namespace {

using ::testing::Contains;
using ::testing::Not;

// A collector and a remote-value server on one loopback port; what reached each is kept.
class Network {
  public:
    Network() {
        server_.Http().Post("/events", [this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard<std::mutex> lock(mutex_);
            ++posts_;
            std::istringstream lines(req.body);
            std::string line;
            while (std::getline(lines, line)) {
                const auto e = nlohmann::json::parse(line);
                received_.insert(e.at("service").get<std::string>() + ":" +
                                 e.at("name").get<std::string>());
            }
        });
        server_.Http().Get("/remote", [this](const httplib::Request&, httplib::Response& res) {
            ++fetches_;
            res.set_content(R"({"rating_location": 9})", "application/json");
        });
        server_.Start();
    }
    ServicesSettings Settings(const std::string& tag) const {
        ServicesSettings s;
        s.dataDir = ServicesRun::NewDataDir(tag);
        s.eventsEndpoint = server_.Url("/events");
        s.remoteConfigSource = server_.Url("/remote");
        s.retryFirstSeconds = 0.05;
        s.retryMaxSeconds = 0.1;
        return s;
    }
    int Posts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return posts_;
    }
    std::set<std::string> Received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }
    int Fetches() const { return fetches_.load(); }

  private:
    LoopbackServer server_;
    std::mutex mutex_;
    int posts_ = 0;
    std::set<std::string> received_;
    std::atomic<int> fetches_{0};
};

// The events of every kind a run raises: analytics, attribution, an impression's revenue.
void RaiseOneOfEach() {
    SDKManager::AddTrackingEvent("start_level_1");
    SDKManager::PushAttributionEvent("completed_level_1");
    ServiceBackends::Current().Record(EventService::ANALYTICS, "ad_impression",
                                      {{"ad_platform", "p"}, {"value", 0.01}});
    ServiceBackends::Current().Record(EventService::ATTRIBUTION, "ad_revenue", {{"revenue", 0.01}});
}

// The sender has looked at every event raised so far (and finds nothing it may post now).
bool SenderIdle() {
    const EventSender* sender = ServiceBackends::Current().Sender();
    return sender && sender->Idle();
}

// Every stored event has been dealt with: posted, or kept home for good.
bool EveryEventSettled() {
    for (const auto& e : ServiceBackends::Current().Events().Query(std::nullopt, std::nullopt))
        if (!e.sent && !e.withheld)
            return false;
    return true;
}

TEST(PrivacyTest, NothingLeavesBeforeTheAnswerAndADeclineKeepsAttributionAndRevenueHome) {
    const struct {
        bool accept;
        bool attributionLeaves;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.accept ? "accepted" : "declined");
        Network network;
        ServicesRun run(network.Settings("privacy"));
        run.consent.answerAtOnce = false;
        ASSERT_TRUE(run.WaitUntilReady());
        RaiseOneOfEach();
        // The question is open, the sender has looked at every event and the remote values
        // wait for the answer: then, and through a second and a half of play after it, not one
        // request has gone out. Waiting for those states, not for a span of real time, keeps
        // the check as strict on a busy machine as on an idle one.
        ASSERT_TRUE(run.StepUntil([&] {
            return run.consent.pending != nullptr && SenderIdle() &&
                   RemoteServicesManager::StartupSettled();
        }));
        run.StepSeconds(1.5);
        ASSERT_TRUE(run.StepUntil(SenderIdle));
        EXPECT_EQ(network.Posts(), 0);
        EXPECT_EQ(network.Fetches(), 0);

        run.consent.pending(c.accept);
        ASSERT_TRUE(run.WaitUntilCopied());
        EXPECT_EQ(network.Fetches(), 1);
        EXPECT_EQ(engine::PreferenceStore::Current().GetInt("rating_location", 0), 9);
        // Until the sender has dealt with every event (posted, or kept home), not only until
        // the first one arrives: the rest may come in a later batch.
        ASSERT_TRUE(run.StepUntil([] { return SenderIdle() && EveryEventSettled(); }));
        const auto received = network.Received();
        EXPECT_EQ(received.count("analytics:start_level_1"), 1u);
        EXPECT_THAT(received, Contains("telemetry:session_start"));
        for (const char* e : {"attribution:completed_level_1", "analytics:ad_impression",
                              "attribution:ad_revenue"}) {
            if (c.attributionLeaves) {
                EXPECT_THAT(received, Contains(e));
            } else {
                EXPECT_THAT(received, Not(Contains(e)));
            }
        }
        // What a decline keeps home stays in the log, marked so, and is never tried again.
        if (!c.accept) {
            ASSERT_TRUE(run.StepUntil([] {
                for (const auto& e :
                     ServiceBackends::Current().Events().Query(std::nullopt, std::nullopt))
                    if (e.name == "ad_revenue")
                        return e.withheld;
                return false;
            }));
            for (const auto& e :
                 ServiceBackends::Current().Events().Query(std::nullopt, std::nullopt))
                EXPECT_EQ(e.withheld, PrivacyGate::NeedsConsent(e.service, e.name)) << e.name;
        }
    }
}

TEST(PrivacyTest, AnAnswerFromAnEarlierRunLetsTheEventsGoAtOnce) {
    Network network;
    ServicesSettings settings = network.Settings("answered");
    {
        ServicesRun first(settings);
        first.consent.accept = false;
        ASSERT_TRUE(first.WaitUntilCopied());
    }
    ServicesRun second(settings);
    ASSERT_TRUE(second.WaitUntilReady());
    RaiseOneOfEach();
    ASSERT_TRUE(
        second.StepUntil([&] { return network.Received().count("analytics:start_level_1") == 1; }));
    EXPECT_EQ(second.consent.shown, 0);  // asked in the first run only
    EXPECT_THAT(network.Received(), Not(Contains("attribution:completed_level_1")));
    // The first run asked once the answer was in; the second asks twice from the start.
    EXPECT_TRUE(second.StepUntil([&] { return network.Fetches() == 3; }));
}

TEST(PrivacyTest, AnAnswerChangedInTheSettingsHoldsFromThenOn) {
    Network network;
    ServicesRun run(network.Settings("changed"));
    ASSERT_TRUE(run.WaitUntilCopied());  // accepted at once
    SDKManager::PushAttributionEvent("completed_level_1");
    ASSERT_TRUE(run.StepUntil(
        [&] { return network.Received().count("attribution:completed_level_1") == 1; }));
    // The settings' privacy entry asks again, and the player declines.
    run.consent.accept = false;
    ConsentManager::OpenPrivacyForm();
    EXPECT_EQ(run.consent.shown, 2);
    SDKManager::PushAttributionEvent("completed_level_2");
    SDKManager::AddTrackingEvent("start_level_2");
    ASSERT_TRUE(
        run.StepUntil([&] { return network.Received().count("analytics:start_level_2") == 1; }));
    EXPECT_EQ(network.Received().count("attribution:completed_level_2"), 0u);
}

}  // namespace
}  // namespace QuillfenSDK
