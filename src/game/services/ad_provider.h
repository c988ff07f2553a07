#pragma once
// What the mediation layer needs from an ad provider. Every event is reported on the main
// thread. The one provider built in is the local test-ad provider; no ad network is linked.
#include <functional>
#include <string>

namespace QuillfenSDK {

struct AdInfo {
    std::string adNetwork;     // who served the impression
    std::string instanceName;  // the mediation instance
    std::string instanceId;
    std::string adUnit;  // the format, "rewarded_video"
    // Revenue of the impression in USD; negative when the provider gave no figure.
    double revenue = -1.0;
};

struct AdProviderEvents {
    std::function<void()> initCompleted;
    std::function<void(const AdInfo&)> available, unavailable, opened, closed, rewarded, clicked;
    std::function<void(const std::string& error, const AdInfo&)> showFailed;
    std::function<void(const AdInfo&)> impression;
};

class AdProvider {
  public:
    virtual ~AdProvider() = default;
    virtual std::string Name() const = 0;
    virtual std::string Version() const = 0;
    // Writes what the provider would check of its set-up to the log.
    virtual void ValidateIntegration() = 0;
    // The player's privacy answer: true allows personalised ads.
    virtual void SetConsent(bool consent) = 0;
    virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
    // Starts loading; nothing is requested before this.
    virtual void Init(const std::string& appKey) = 0;
    virtual void SetTrackNetworkState(bool track) = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;
    // The app went out of sight or lost the focus (true) and came back (false): a video on
    // screen stands still meanwhile.
    virtual void OnApplicationPause(bool paused) = 0;
    // Handlers are set by the mediation layer (init, impressions) and the rewarded layer.
    virtual AdProviderEvents& Events() = 0;
    // How many ad requests reached the provider (loads started).
    virtual int RequestCount() const = 0;
};

}  // namespace QuillfenSDK
