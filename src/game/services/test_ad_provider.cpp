/*
 * Plays the part of an ad network with timers and a random draw. Init starts a load, a load that
 * finds a video makes it available, ShowRewardedVideo uses it up, Update counts it down to the
 * reward, and Close ends it and starts the next load. The mediation side learns of each step
 * through the callbacks in events_, any of which may be unset.
 */
#include "game/services/test_ad_provider.h"

#include "engine/core/time.h"
#include "game/services/qf_utils.h"
#include "game/services/services_settings.h"
#include "game/ui/sfx_manager.h"

namespace QuillfenSDK {

void TestAdProvider::PauseGameAudio(bool paused) {
    if (audioPause_)
        audioPause_(paused);
    else if (SFXManager* sound = SFXManager::Instance())
        sound->PauseAudio(paused);
}

void TestAdProvider::Awake() {
    // Copied once: a later SetCurrent does not reach this provider, SetFill and SetLoadSeconds do.
    const ServicesSettings& s = ServicesSettings::Current();
    fill_ = s.adFill;
    loadSeconds_ = s.adLoadMs / 1000.0;
}

void TestAdProvider::ValidateIntegration() {
    QF_Utils::Log("Test ads: built in, no network, revenue 0; fill " +
                  std::to_string(static_cast<int>(fill_ * 100)) + "%");
}

void TestAdProvider::SetMetaData(const std::string& key, const std::string& value) {
    QF_Utils::Log("Test ads meta data " + key + " = " + value);
}

void TestAdProvider::Init(const std::string&) {
    // A second Init would start a second chain of loads beside the first.
    if (started_)
        return;
    started_ = true;
    if (events_.initCompleted)
        events_.initCompleted();
    StartRoutine(Load(0.0));
}

AdInfo TestAdProvider::Info() const {
    AdInfo info;
    info.adNetwork = "test_ads";
    info.instanceName = "test_rewarded";
    info.instanceId = "0";
    info.adUnit = "rewarded_video";
    info.revenue = 0.0;
    return info;
}

engine::Routine TestAdProvider::Load(double delay) {
    // Real time: a video loads while the game stands still behind a popup.
    if (delay > 0)
        co_await engine::WaitRealtime(delay);
    ++requests_;
    co_await engine::WaitRealtime(loadSeconds_);
    // The second test makes a fill of 1 succeed whatever number is drawn.
    if (random_.Value() < fill_ || fill_ >= 1.0) {
        loaded_ = true;
        if (events_.available)
            events_.available(Info());
        co_return;
    }
    if (events_.unavailable)
        events_.unavailable(Info());
    // A miss starts a fresh routine and lets this one end. With a 1.5 second load, the next answer
    // comes 5 + 1.5 = 6.5 seconds later.
    StartRoutine(Load(RETRY_SECONDS));
}

void TestAdProvider::ShowRewardedVideo() {
    if (!loaded_ || playing_) {
        if (events_.showFailed)
            events_.showFailed("no test video is loaded", Info());
        return;
    }
    // All state is set before the view and the callbacks run, so they already see a playing video
    // with its full time left.
    loaded_ = false;
    playing_ = true;
    earned_ = false;
    secondsLeft_ = VIDEO_SECONDS;
    PauseGameAudio(true);
    if (playerView_)
        playerView_(*this);
    if (events_.opened)
        events_.opened(Info());
    if (events_.impression)
        events_.impression(Info());
}

void TestAdProvider::Update() {
    // A video nobody can see does not play on: the reward needs the whole video watched.
    if (!playing_ || earned_ || appPaused_)
        return;
    secondsLeft_ -= engine::Time::UnscaledDeltaTime();
    if (secondsLeft_ > 0)
        return;
    secondsLeft_ = 0;
    // Stops the countdown, so the reward is given once; playing_ stays true until Close.
    earned_ = true;
    if (events_.rewarded)
        events_.rewarded(Info());
}

void TestAdProvider::Close() {
    if (!playing_)
        return;
    playing_ = false;
    PauseGameAudio(false);
    if (events_.closed)
        events_.closed(Info());
    StartRoutine(Load(0.0));
}

}  // namespace QuillfenSDK
