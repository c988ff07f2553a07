#pragma once
// The built-in ad provider: local test ads, no network. Once started it "loads" a rewarded video
// for the configured time and finds one with the configured fill rate (trying again a few
// seconds after a miss). Showing plays a full-screen test video drawn by the game: labelled as
// a test ad, a countdown, a close button. Watched to the end earns the reward; closed early
// does not. Impressions report revenue 0. Game audio is paused while it shows.
#include "engine/core/random.h"
#include "engine/object/component.h"
#include "engine/routine/routine.h"
#include "game/services/ad_provider.h"

#include <functional>
#include <string>

namespace QuillfenSDK {

class TestAdProvider : public engine::Behaviour, public AdProvider {
  public:
    static constexpr double VIDEO_SECONDS = 5.0;
    static constexpr double RETRY_SECONDS = 5.0;

    std::string Name() const override { return "test_ads"; }
    std::string Version() const override { return "1.0"; }
    void ValidateIntegration() override;
    void SetConsent(bool consent) override { consent_ = consent; }
    void SetMetaData(const std::string& key, const std::string& value) override;
    void Init(const std::string& appKey) override;
    void SetTrackNetworkState(bool track) override { trackNetwork_ = track; }
    bool IsRewardedVideoAvailable() const override { return loaded_ && !playing_; }
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool paused) override { appPaused_ = paused; }
    AdProviderEvents& Events() override { return events_; }
    int RequestCount() const override { return requests_; }

    // Share of loads that find a video (0..1) and how long a load takes.
    void SetFill(double fill) { fill_ = fill; }
    void SetLoadSeconds(double seconds) { loadSeconds_ = seconds; }

    // The player in front of the video.
    bool IsPlaying() const { return playing_; }
    // The mediation layer said the app is paused: the video and its countdown stand still.
    bool AppPaused() const { return appPaused_; }
    double SecondsLeft() const { return secondsLeft_; }
    bool Earned() const { return earned_; }
    // The close button.
    void Close();
    bool Consent() const { return consent_; }
    bool Started() const { return started_; }

    // How the game draws the video (its view) and pauses its audio; unset: nothing drawn.
    static void SetPlayerView(std::function<void(TestAdProvider&)> show) {
        playerView_ = std::move(show);
    }
    static void SetAudioPause(std::function<void(bool paused)> pause) {
        audioPause_ = std::move(pause);
    }

  protected:
    void Awake() override;
    void Update() override;

  private:
    engine::Routine Load(double delay);
    AdInfo Info() const;
    void PauseGameAudio(bool paused);

    AdProviderEvents events_;
    engine::Random random_{0x7e57adULL};
    double fill_ = 1.0;
    double loadSeconds_ = 1.5;
    bool consent_ = false;
    bool trackNetwork_ = false;
    bool appPaused_ = false;
    bool started_ = false;
    bool loaded_ = false;
    bool playing_ = false;
    bool earned_ = false;
    double secondsLeft_ = 0.0;
    int requests_ = 0;
    static inline std::function<void(TestAdProvider&)> playerView_;
    static inline std::function<void(bool)> audioPause_;
};

}  // namespace QuillfenSDK
