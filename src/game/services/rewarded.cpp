/*
 * Connects an ad provider's rewarded-video events to the caller waiting for a reward.
 * InitializeRewardedAds installs the handlers and must run before ShowRewarded can show a video.
 * ShowRewarded stores the callback and starts the video, and the handlers answer it later. Around
 * a show, the mediation manager's showing flag is raised before the provider is called and lowered
 * on close or show failure, and some steps also push attribution events.
 */
#include "game/services/rewarded.h"

#include "game/services/mediation_manager.h"
#include "game/services/qf_config.h"
#include "game/services/qf_utils.h"
#include "game/services/sdk_manager.h"
#include "game/ui/localization.h"
#include "game/ui/ui_manager.h"

namespace QuillfenSDK {

// The provider is kept as a plain pointer and the handlers capture this, so the provider must stay
// alive while this object uses it, and this object while the provider can raise events.
void Rewarded::InitializeRewardedAds(AdProvider& provider) {
    provider_ = &provider;
    AdProviderEvents& events = provider.Events();
    events.opened = [this](const AdInfo& i) { OnOpened(i); };
    events.closed = [this](const AdInfo& i) { OnClosed(i); };
    events.available = [this](const AdInfo& i) { OnAvailable(i); };
    events.unavailable = [this](const AdInfo& i) { OnUnavailable(i); };
    events.showFailed = [this](const std::string& e, const AdInfo& i) { OnShowFailed(e, i); };
    events.rewarded = [this](const AdInfo& i) { OnRewarded(i); };
    events.clicked = [this](const AdInfo& i) { OnClicked(i); };
    QF_Utils::Log("Initialize RewardedAds");
    _isInit = true;
}

// Tries the installed toast function first, then the UI manager if the localized texts exist as
// well, and otherwise writes a log line. toast_ is static, so one installed function serves every
// Rewarded.
void Rewarded::ShowNoVideoToast() {
    if (toast_) {
        toast_(NO_VIDEO_TEXT_ID);
        return;
    }
    UIManager* ui = UIManager::Instance();
    Localization* texts = Localization::Instance();
    if (ui && texts)
        ui->ShowToast(texts->GetStr(NO_VIDEO_TEXT_ID));
    else
        QF_Utils::Log("No video available (toast " + std::to_string(NO_VIDEO_TEXT_ID) + ")");
}

void Rewarded::ShowRewarded(std::function<void(bool)> callBack) {
    if (!_isInit) {
        ShowNoVideoToast();
        // Answered directly without being stored, so _callBack keeps what it held.
        if (callBack)
            callBack(false);
        return;
    }
    // Replaces the callback of an earlier request; if that one has not been answered yet, it will
    // not be.
    _callBack = std::move(callBack);
    // Pushed before the availability check, so it also counts requests that find no video ready.
    SDKManager::PushAttributionEvent(QF_Config::AF_REWARDED_AD_ELIGIBLE);
    if (provider_ && provider_->IsRewardedVideoAvailable()) {
        if (MediationManager* m = MediationManager::Instance())
            m->ToggleIsShowingAds(true);
        provider_->ShowRewardedVideo();
        return;
    }
    QF_Utils::Log("Rewarded Ad not ready");
    ShowNoVideoToast();
    // A copy: the callback may start another request that replaces the stored one.
    if (auto cb = _callBack)
        cb(false);
}

void Rewarded::OnAvailable(const AdInfo& info) {
    QF_Utils::Log("Rewarded video available: " + info.adNetwork);
    // Tied to a video becoming available, not to a request from the game.
    SDKManager::PushAttributionEvent(QF_Config::AF_REWARDED_API_CALLED);
}

void Rewarded::OnUnavailable(const AdInfo& info) {
    QF_Utils::Log("Rewarded video unavailable: " + info.adNetwork);
}

void Rewarded::OnOpened(const AdInfo& info) {
    QF_Utils::Log("Rewarded video opened: " + info.adNetwork);
    SDKManager::PushAttributionEvent(QF_Config::AF_REWARDED_AD_DISPLAYED);
}

void Rewarded::OnRewarded(const AdInfo& info) {
    QF_Utils::Log("Rewarded video rewarded: " + info.adNetwork);
    QF_Utils::Log("On Reward Received");
    // The member is emptied before the call, so a callback that starts a new request does not have
    // its new callback wiped, and a close that follows finds nothing to answer with false. The
    // explicit nullptr is needed because a moved-from std::function has an unspecified state.
    auto cb = std::move(_callBack);
    _callBack = nullptr;
    if (cb)
        cb(true);
}

void Rewarded::OnClosed(const AdInfo& info) {
    QF_Utils::Log("Rewarded video closed: " + info.adNetwork);
    // A copy again, since the callback may replace the member while it runs. It is called while
    // the showing flag is still up.
    if (auto cb = _callBack)
        cb(false);
    if (MediationManager* m = MediationManager::Instance())
        m->ToggleIsShowingAds(false);
}

// The caller gets the same false as for a close without a reward; the error text goes to the log
// alone.
void Rewarded::OnShowFailed(const std::string& error, const AdInfo& info) {
    QF_Utils::Log("Rewarded video show failed: " + info.adNetwork + " - " + error);
    if (auto cb = _callBack)
        cb(false);
    if (MediationManager* m = MediationManager::Instance())
        m->ToggleIsShowingAds(false);
}

void Rewarded::OnClicked(const AdInfo& info) {
    QF_Utils::Log("Rewarded video clicked: " + info.adNetwork);
}

}  // namespace QuillfenSDK
