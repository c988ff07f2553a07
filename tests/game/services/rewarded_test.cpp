/*
 * Plays rewarded videos through MediationManager with a test provider and checks what the caller's
 * callback, the toast hook, the showing flag and the event log receive. A video can be shown only
 * after a fixed chain: the services are ready, consent is answered, the mediation has started and
 * a load has finished. The provider's events then drive the answers, and tests either let the
 * provider raise them through stepping and Close or fire them by hand to force an order. The
 * fixture gathers toasts and answers in two lists that keep the order of arrival.
 */
#include "game/services/rewarded.h"
#include "engine/platform/headless_platform.h"
#include "game/services/mediation_manager.h"
#include "game/services/test_ad_provider.h"
#include "support/event_log.h"
#include "support/services_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace QuillfenSDK {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RewardedTest : public ::testing::Test {
  protected:
    // A fill of 1.0 serves tests that need a video and 0.0 the one that must not get any. The
    // short load time keeps the waits brief.
    static ServicesSettings Ads(double fill = 1.0) {
        ServicesSettings s;
        s.adFill = fill;
        s.adLoadMs = 100;
        return s;
    }
    void SetUp() override {
        Rewarded::SetToast([this](int id) { toasts.push_back(id); });
    }
    // The hook captures the fixture, so it has to be cleared before the fixture is destroyed.
    void TearDown() override { Rewarded::SetToast(nullptr); }

    MediationManager& Mediation() { return *MediationManager::Instance(); }
    // The cast is unchecked and holds only while the mediation uses the test provider. Call it
    // after a ServicesRun has been built.
    TestAdProvider& Provider() { return *static_cast<TestAdProvider*>(Mediation().Provider()); }
    // The callback writes into the fixture and may be called more than once for one show, so the
    // list, not a single flag, records the result.
    std::function<void(bool)> Recorder() {
        return [this](bool earned) { answers.push_back(earned); };
    }
    // Ready, consent given, mediation started and a video loaded.
    void StartAds(ServicesRun& run) {
        // The order matters: a video is loaded only after the mediation has started. The helper
        // returns void because the ASSERT macros need that.
        ASSERT_TRUE(run.StepUntil([&] { return Mediation().IsInitialized(); }));
        ASSERT_TRUE(run.StepUntil([&] { return Provider().IsRewardedVideoAvailable(); }));
    }

    std::vector<int> toasts;
    std::vector<bool> answers;
};

// No step runs between request and check, so each refusal has to be given inside the ShowRewarded
// call itself.
TEST_F(RewardedTest, EveryRequestFailsAtOnceBeforeTheMediationStarts) {
    ServicesRun run(Ads());
    EventLog log;
    for (int i = 0; i < 3; ++i)
        Mediation().ShowRewarded(Recorder());
    EXPECT_THAT(answers, ElementsAre(false, false, false));
    EXPECT_THAT(toasts, ElementsAre(69, 69, 69));
    EXPECT_FALSE(MediationManager::IsShowingAds());
    // Before the start not even the eligible event is raised, unlike a request that finds the
    // mediation running but no video loaded.
    EXPECT_THAT(log.Next(), IsEmpty());
    // A request with no callback is refused just the same.
    Mediation().ShowRewarded(nullptr);
    EXPECT_EQ(toasts.size(), 4u);
}

TEST_F(RewardedTest, NoAdIsRequestedBeforeConsentIsSettled) {
    ServicesRun run(Ads());
    // The form stays open and its answer callback is kept in pending, so the test decides when the
    // player answers.
    run.consent.answerAtOnce = false;
    ASSERT_TRUE(run.WaitUntilCopied());
    // Five seconds is far more than the 100 ms load time, so a request that did not wait for
    // consent would have been made by now.
    run.StepSeconds(5.0);
    EXPECT_EQ(run.consent.shown, 1);
    EXPECT_EQ(Provider().RequestCount(), 0);
    EXPECT_FALSE(Provider().Started());
    // Game time stands still while the form waits.
    EXPECT_EQ(run.World().Clock().timeScale, 0.0);
    // Answers the form with a refusal. A refusal settles consent too, so ads start afterwards all
    // the same.
    run.consent.pending(false);
    EXPECT_EQ(run.World().Clock().timeScale, 1.0);
    StartAds(run);
    EXPECT_EQ(Provider().RequestCount(), 1);
    // The answer reached the provider as its privacy data: declined, no personalised ads.
    EXPECT_FALSE(Provider().Consent());
    EXPECT_EQ(ConsentManager::StoredAnswer(), false);
}

TEST_F(RewardedTest, AWatchedVideoEarnsTheRewardAndAClosedOneDoesNot) {
    ServicesRun run(Ads());
    StartAds(run);
    EventLog log;
    // Drops the start-up events so that the list below begins with the first show.
    log.Skip();
    bool showing = false;
    // The listener writes to a local variable and must be removed under the same owner and number
    // before the test returns.
    MediationManager::onAdsStateChange.Add(this, 1, [&](bool s) { showing = s; });
    // Closed early: false, kept for later.
    Mediation().ShowRewarded(Recorder());
    EXPECT_TRUE(showing);
    EXPECT_TRUE(Provider().IsPlaying());
    run.StepSeconds(2.0);
    Provider().Close();
    EXPECT_THAT(answers, ElementsAre(false));
    EXPECT_FALSE(showing);
    // Watched to the end: true once, even though the close follows.
    ASSERT_TRUE(run.StepUntil([&] { return Provider().IsRewardedVideoAvailable(); }));
    Mediation().ShowRewarded(Recorder());
    // The extra 0.1 carries the video past its end in spite of the size of the steps.
    run.StepSeconds(TestAdProvider::VIDEO_SECONDS + 0.1);
    EXPECT_TRUE(Provider().Earned());
    // No step follows this close before the log is read, so the second show's records end with
    // ad_revenue. After the first close, the steps up to the next video also brought
    // af_rewarded_api_called.
    Provider().Close();
    EXPECT_THAT(answers, ElementsAre(false, true));
    // The records keep their parameters in the order they were raised.
    EXPECT_THAT(
        log.Next(),
        ElementsAre("attribution:af_rewarded_ad_eligible", "attribution:af_rewarded_ad_displayed",
                    "analytics:ad_impression ad_platform=tollberry_test_ads "
                    "ad_source=test_ads ad_unit_name=test_rewarded "
                    "ad_format=rewarded_video currency=USD value=0.0",
                    "attribution:ad_revenue monetization_network=test_ads "
                    "mediation_network=tollberry_test_ads revenue=0.0 currency=USD "
                    "ad_unit=0",
                    "attribution:af_rewarded_api_called", "attribution:af_rewarded_ad_eligible",
                    "attribution:af_rewarded_ad_displayed",
                    "analytics:ad_impression ad_platform=tollberry_test_ads "
                    "ad_source=test_ads ad_unit_name=test_rewarded "
                    "ad_format=rewarded_video currency=USD value=0.0",
                    "attribution:ad_revenue monetization_network=test_ads "
                    "mediation_network=tollberry_test_ads revenue=0.0 currency=USD "
                    "ad_unit=0"));
    MediationManager::onAdsStateChange.Remove(this, 1);
}

// A caller may get false and later true for the same show, but a reward that comes first is not
// followed by a false. Callers must therefore accept a late true.
TEST_F(RewardedTest, TheCallbackContractHoldsWhicheverEventComesFirst) {
    ServicesRun run(Ads());
    StartAds(run);
    // Firing these directly produces orders that the test provider does not give by itself.
    AdProviderEvents& events = Provider().Events();
    const AdInfo info;
    // Clears the answers of the previous case and waits for a fresh video, so each case judges
    // only its own show.
    auto next = [&] {
        answers.clear();
        return run.StepUntil([&] { return Provider().IsRewardedVideoAvailable(); });
    };
    // Reward before close: once, true.
    ASSERT_TRUE(next());
    Mediation().ShowRewarded(Recorder());
    run.StepSeconds(TestAdProvider::VIDEO_SECONDS + 0.1);
    Provider().Close();
    EXPECT_THAT(answers, ElementsAre(true));
    // A provider that reports the close before the reward: false, then true.
    ASSERT_TRUE(next());
    Mediation().ShowRewarded(Recorder());
    events.closed(info);
    events.rewarded(info);
    // The events above were raised by hand while the provider still had its video up. Closing it
    // now frees it for the next case and must add no third answer.
    Provider().Close();
    EXPECT_THAT(answers, ElementsAre(false, true));
    // A failed show: false, and the ads flag back down.
    ASSERT_TRUE(next());
    Mediation().ShowRewarded(Recorder());
    EXPECT_TRUE(MediationManager::IsShowingAds());
    events.showFailed("broken", info);
    EXPECT_THAT(answers, ElementsAre(false));
    EXPECT_FALSE(MediationManager::IsShowingAds());
}

// Focus changes reach the provider when the platform's queue is pumped, so each QueueFocus needs
// its PumpEvents before the effect can be checked.
TEST_F(RewardedTest, AVideoStandsStillWhileTheAppHasLostTheFocus) {
    ServicesRun run(Ads());
    engine::HeadlessPlatform platform;
    // Told before the mediation starts, too: the provider knows from its first video.
    platform.QueueFocus(false);
    platform.PumpEvents();
    EXPECT_TRUE(Provider().AppPaused());
    platform.QueueFocus(true);
    platform.PumpEvents();
    EXPECT_FALSE(Provider().AppPaused());

    StartAds(run);
    Mediation().ShowRewarded(Recorder());
    run.StepSeconds(2.0);
    // Remembered so that the pause can be shown to cost no watching time, and to know how long the
    // rest must run.
    const double left = Provider().SecondsLeft();
    // Another window in front (or the app in the background), longer than the whole video.
    platform.QueueFocus(false);
    platform.PumpEvents();
    // Twice the full length would end the video for certain if its clock kept running.
    run.StepSeconds(TestAdProvider::VIDEO_SECONDS * 2);
    EXPECT_TRUE(Provider().AppPaused());
    EXPECT_DOUBLE_EQ(Provider().SecondsLeft(), left);
    EXPECT_FALSE(Provider().Earned());
    EXPECT_TRUE(answers.empty());
    platform.QueueFocus(true);
    platform.PumpEvents();
    EXPECT_FALSE(Provider().AppPaused());
    run.StepSeconds(left + 0.1);
    EXPECT_TRUE(Provider().Earned());
    // The answer comes when the video reaches its end, before Close is called.
    EXPECT_THAT(answers, ElementsAre(true));
    Provider().Close();
}

TEST_F(RewardedTest, NoVideoStillCountsTheRequestAsEligible) {
    ServicesRun run(Ads(0.0));
    // StartAds is not used here because it waits for a loaded video, which never comes at this
    // fill. The second that follows leaves ample time for a 100 ms load.
    ASSERT_TRUE(run.StepUntil([&] { return Mediation().IsInitialized(); }));
    run.StepSeconds(1.0);
    EventLog log;
    log.Skip();
    Mediation().ShowRewarded(Recorder());
    EXPECT_THAT(answers, ElementsAre(false));
    EXPECT_THAT(toasts, ElementsAre(69));
    // The request is counted before the check for a video, so this event appears alone, without
    // the displayed one.
    EXPECT_THAT(log.Next(), ElementsAre("attribution:af_rewarded_ad_eligible"));
}

TEST_F(RewardedTest, TheShowingFlagAnnouncesOnlyChanges) {
    ServicesRun run(Ads());
    std::vector<bool> changes;
    MediationManager::onAdsStateChange.Add(this, 2, [&](bool s) { changes.push_back(s); });
    Mediation().ToggleIsShowingAds(true);
    Mediation().ToggleIsShowingAds(true);
    Mediation().ToggleIsShowingAds(false);
    // Three calls give two notices: the repeated true changes nothing and is not passed on.
    EXPECT_THAT(changes, ElementsAre(true, false));
    MediationManager::onAdsStateChange.Remove(this, 2);
}

TEST_F(RewardedTest, ImpressionsBeforeTheServiceIsReadyArriveInOrderOnceItIs) {
    ServicesRun run(Ads());
    AdInfo a, b;
    a.adNetwork = "first";
    // Zero is a real figure and is sent; only an impression whose revenue was never set is
    // dropped.
    a.revenue = 0.0;
    b.adNetwork = "second";
    b.revenue = 0.0;
    AdInfo none;  // no revenue figure: nothing is sent
    Provider().Events().impression(a);
    Provider().Events().impression(none);
    Provider().Events().impression(b);
    // The impression without a figure is dropped on arrival and never takes a place in the queue.
    EXPECT_EQ(Mediation().QueuedImpressions().size(), 2u);
    ASSERT_TRUE(run.WaitUntilReady());
    std::vector<std::string> sources;
    for (const auto& e : ServiceBackends::Current().Events().Query(EventService::ANALYTICS, {}))
        if (e.name == "ad_impression")
            sources.push_back(e.params["ad_source"]);
    // Reading the event store shows that the queued impressions were really recorded once the
    // service was ready, not just removed from the queue.
    EXPECT_THAT(sources, ElementsAre("first", "second"));
    EXPECT_TRUE(Mediation().QueuedImpressions().empty());
}

}  // namespace
}  // namespace QuillfenSDK
