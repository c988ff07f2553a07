#pragma once
// The rewarded-video flow and its one callback: false at once when the layer is not started or
// no video is ready (after the "no video" toast), otherwise later from the provider's events:
// true when the reward is earned, false on close or show failure. The callback is forgotten
// after true and kept after false, so a close reported before the reward gives false, then true.
#include "engine/object/component.h"
#include "game/services/ad_provider.h"

#include <functional>

namespace QuillfenSDK {

class Rewarded : public engine::Behaviour {
  public:
    static constexpr int NO_VIDEO_TEXT_ID = 69;

    void InitializeRewardedAds(AdProvider& provider);
    void ShowRewarded(std::function<void(bool)> callBack);
    bool IsInit() const { return _isInit; }

    // How the "no video" toast reaches the screen (the interface installs it); unset: logged.
    static void SetToast(std::function<void(int textId)> toast) { toast_ = std::move(toast); }

  private:
    void ShowNoVideoToast();
    void OnAvailable(const AdInfo& info);
    void OnUnavailable(const AdInfo& info);
    void OnOpened(const AdInfo& info);
    void OnClosed(const AdInfo& info);
    void OnShowFailed(const std::string& error, const AdInfo& info);
    void OnRewarded(const AdInfo& info);
    void OnClicked(const AdInfo& info);

    bool _isInit = false;
    std::function<void(bool)> _callBack;
    AdProvider* provider_ = nullptr;
    static inline std::function<void(int)> toast_;
};

}  // namespace QuillfenSDK
