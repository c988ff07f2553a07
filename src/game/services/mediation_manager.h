#pragma once
// Starts the ad mediation once consent is settled and the ads switch is on, forwards every
// impression's revenue record to the analytics service (queued until it is ready) and to the
// attribution service, and is the game's one entry for rewarded videos. Lives for the whole run.
#include "game/core/callback_list.h"
#include "game/core/qf_singleton.h"
#include "game/services/ad_provider.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

namespace QuillfenSDK {

class Rewarded;

class MediationManager : public QF_Singleton<MediationManager> {
  public:
    static constexpr const char* APP_KEY = "tollberry-test-ads";
    static constexpr const char* AD_PLATFORM = "tollberry_test_ads";

    static bool IsShowingAds() { return isShowingAds_; }
    static inline CallbackList<bool> onAdsStateChange;

    void InitializeMediation();
    // The game's one entry: callBack(true) when the reward is earned, false otherwise.
    void ShowRewarded(std::function<void(bool)> callBack);
    void ToggleIsShowingAds(bool isShowing);

    AdProvider* Provider() const { return provider_; }
    Rewarded* RewardAd() const { return _rewardAd; }
    bool IsInitialized() const { return initialized_; }

    // Impression records waiting for the analytics service.
    const std::vector<nlohmann::json>& QueuedImpressions() const { return _listTempImpressionData; }

    static void ResetForNewRun();

  protected:
    void Awake() override;
    void OnDestroy() override;
    // The mediation service hears the app lose focus as a pause and regain it as a resume.
    void OnApplicationFocus(bool hasFocus) override;

  private:
    void OnAnalyticsInitSuccess();
    void ImpressionDataReadyEvent(const AdInfo& info);
    void LogAdImpression(const nlohmann::json& record);
    void LogAdRevenue(const AdInfo& info);
    void SetMetaData();
    void OnConsentAnswer(bool accepted);

    std::vector<nlohmann::json> _listTempImpressionData;
    Rewarded* _rewardAd = nullptr;
    AdProvider* provider_ = nullptr;
    bool initialized_ = false;
    static inline bool isShowingAds_ = false;
};

}  // namespace QuillfenSDK
