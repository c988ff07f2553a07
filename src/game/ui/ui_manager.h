#pragma once
// The single entry point for everything drawn over the game. It lives on the interface root
// (InterfaceRoot), which survives scene changes, and holds:
// - three layers, drawn in this order: popups, hard level, the currency display, overlay
//   (settings and rating views, toasts, flying reward icons);
// - one cached view per kind, built on its first open from the view template registered under
//   its "Popups/..." path (ViewTemplates) and reused for every later open;
// - the coin and ticket counters, the coin burst, the pools of flying reward icons, the toast.
//
// Every Show...View entry point opens its view the same way: build it if the cache is empty,
// stop any animation it is in, reset it, mark a popup shown, activate it above its siblings,
// play the open animation of its kind, then hand over the arguments: through the view's
// ViewHandOver interface.
#include "engine/object/handle.h"
#include "engine/routine/routine.h"
#include "game/core/data_tool.h"
#include "game/core/reward_box_data.h"
#include "game/core/singleton.h"

#include <glm/glm.hpp>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class RectTransform;
}
class AnimateText;
class CoinBurst;
class Loading;
class Popup;
class Toast;

class UIManager : public Singleton<UIManager> {
  public:
    enum class Layer { Popups, Overlay, HardLevel };
    enum class OpenAnimation { None, Show, FadeIn };

    // What the interface root hands the manager when it builds it.
    struct Wiring {
        engine::Transform* popupParent = nullptr;
        engine::Transform* overlay = nullptr;
        engine::Transform* hardLevel = nullptr;
        engine::ui::RectTransform* coin = nullptr;
        engine::ui::RectTransform* gems = nullptr;
        AnimateText* textCoin = nullptr;
        AnimateText* textGems = nullptr;
        CoinBurst* coinParticle = nullptr;
        engine::GameObject* currencyOverlay = nullptr;
        // Makes one toast under a parent (the template the toasts are cloned from).
        std::function<Toast*(engine::Transform*)> toast;
    };
    void Wire(const Wiring& wiring);

    // --- the views ---
    // The offer view: callback runs when the offer is taken.
    // `earned` (may be empty) runs once, when the offer is earned: with the coins' charge, or
    // at the video's end while it is still on the screen. `callback` runs at the close.
    void ShowToolView(const DataTool& data, std::function<void(bool)> callback,
                      std::function<void()> earned = nullptr);
    void ShowHardLevelView();
    void ShowRateView();
    void ShowLoseView();
    void ShowWinView();
    // The claim view; its icons fly to these interface nodes.
    void ShowClaimToolView(std::vector<engine::Transform*> pos);
    void ShowSetting();
    void ShowRankView();
    void ShowInternetView();
    // The reward box view, its box starting at posgift (an interface world point).
    void ShowRewardView(glm::vec3 posgift, const RewardBoxData& data,
                        std::function<void()> callback);
    void ShowShopView();

    // Opens the view registered under path on a layer with an open animation: the common
    // procedure behind every entry point above, for views of later kinds. Null (logged) when
    // the template does not build a view.
    Popup* OpenView(engine::Handle<Popup>& cache, const std::string& path, Layer layer,
                    OpenAnimation animation);

    // --- counters, rewards, toasts ---
    // Shows the stored coins (counting when isAnimate); a burst from the coin when isPremium.
    void UpdateCoin(bool isAnimate, bool isPremium);
    void UpdateTickets(bool isAnimate, bool isPremium);
    // Flies coin (type 0) or ticket (type 1) icons from position, an interface world point
    // (the world position of an element: screen pixels), into their counter: 3 icons for a
    // count up to 3, the count up to 10, 10 beyond.
    void ShowRewardAnimation(glm::vec3 position, int type, int count);
    // An icon of the pool, or a new one when the pool is empty; active and above its siblings.
    engine::ui::RectTransform* GetCoinRect();
    engine::ui::RectTransform* GetGemsRect();
    void EnableCurrencyOverlay(bool isEnable);
    bool CurrencyOverlayState() const;
    // One short message rising over the interface; dropped when another started less than
    // 0.6 s ago (real time).
    void ShowToast(const std::string& message);
    // The currency display's button: the shop.
    void OnClickCurrency();
    // Shows or hides the loading screen; the callback runs when done. Without a loading screen
    // (a world built without the start scene) the callback runs at once.
    void ShowLoading(bool isShow, std::function<void()> callback);
    // The persistent root's loading screen, reached through here by every scene.
    void SetLoadingScreen(Loading* loading);
    Loading* LoadingScreen() const { return _loadingScreen.Get(); }

    // --- state ---
    bool IsShowPopup() const { return _isShowPopup; }
    void SetIsShowPopup(bool shown) { _isShowPopup = shown; }
    bool IsOpen(const Popup* view) const;
    // Closes every open view at once (no animation) and lets game time run: a new scene
    // starts with a clear interface.
    void HideAllViews();

    engine::Transform* LayerTransform(Layer layer) const;
    engine::ui::RectTransform* CoinRect() const { return _coin.Get(); }
    engine::ui::RectTransform* GemsRect() const { return _gems.Get(); }
    AnimateText* TextCoin() const { return _textCoin.Get(); }
    AnimateText* TextGems() const { return _textGems.Get(); }
    CoinBurst* CoinParticle() const { return _coinParticle.Get(); }
    size_t CoinPoolSize() const { return _coinPool.size(); }
    size_t GemsPoolSize() const { return _gemsPool.size(); }
    bool AllowToast() const { return _allowToast; }

    Popup* SettingView() const { return _settingView.Get(); }
    Popup* LoseView() const { return _loseView.Get(); }
    Popup* RateView() const { return _rateView.Get(); }
    Popup* WinView() const { return _winView.Get(); }
    Popup* ToolView() const { return _toolView.Get(); }
    Popup* RankView() const { return _rankView.Get(); }
    Popup* ShopView() const { return _shopView.Get(); }
    Popup* RewardView() const { return _rewardView.Get(); }
    Popup* ClaimToolView() const { return _claimToolView.Get(); }
    Popup* HardLevelView() const { return _hardLevelView.Get(); }
    Popup* InternetView() const { return _internetView.Get(); }
    // Opened by the home screen itself, never through the manager: they stay empty here.
    Popup* DailyRewardView() const { return nullptr; }
    Popup* LuckyWheelView() const { return nullptr; }
    // The record the offer view was last opened with.
    const DataTool& ToolViewData() const { return _toolData; }

    // Seconds a toast blocks the next one.
    static constexpr double kToastInterval = 0.6;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::ui::RectTransform* TakeIcon(std::deque<engine::Handle<engine::ui::RectTransform>>& pool,
                                        engine::ui::RectTransform* source);
    void FlyIcon(engine::ui::RectTransform* icon, int type, glm::vec3 start, glm::vec3 target,
                 float delay);
    engine::Routine ToastThrottle();

    engine::Handle<engine::GameObject> _popupParent;
    engine::Handle<engine::GameObject> _overlay;
    engine::Handle<engine::GameObject> _hardLevel;
    engine::Handle<engine::ui::RectTransform> _coin;
    engine::Handle<engine::ui::RectTransform> _gems;
    engine::Handle<AnimateText> _textCoin;
    engine::Handle<AnimateText> _textGems;
    engine::Handle<CoinBurst> _coinParticle;
    engine::Handle<engine::GameObject> _currencyOverlay;
    std::function<Toast*(engine::Transform*)> _toast;
    engine::Handle<Loading> _loadingScreen;

    bool _isShowPopup = false;
    bool _allowToast = true;
    std::deque<engine::Handle<engine::ui::RectTransform>> _coinPool;
    std::deque<engine::Handle<engine::ui::RectTransform>> _gemsPool;

    engine::Handle<Popup> _settingView;
    engine::Handle<Popup> _loseView;
    engine::Handle<Popup> _rateView;
    engine::Handle<Popup> _winView;
    engine::Handle<Popup> _toolView;
    engine::Handle<Popup> _rankView;
    engine::Handle<Popup> _shopView;
    engine::Handle<Popup> _rewardView;
    engine::Handle<Popup> _claimToolView;
    engine::Handle<Popup> _hardLevelView;
    engine::Handle<Popup> _internetView;
    DataTool _toolData;
};
