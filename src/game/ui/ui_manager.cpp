/*
 * Opens the game's popups over three layers, keeps the coin and ticket counters current, and
 * passes on loading screens and toasts. A popup is built from its template on first use, cached in
 * a handle and reused. Each Show method goes through OpenView, which resets and wakes the view,
 * and those with data to pass then hand it over through an interface found by dynamic_cast. Wire
 * supplies the layers, counters and toast factory that the other methods rely on, and most of them
 * quietly skip a piece that is absent.
 */
#include "game/ui/ui_manager.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "game/core/configs.h"
#include "game/core/loading.h"
#include "game/core/user_data.h"
#include "game/ui/animate_text.h"
#include "game/ui/coin_burst.h"
#include "game/ui/popup.h"
#include "game/ui/sfx_manager.h"
#include "game/ui/shell_links.h"
#include "game/ui/toast.h"
#include "game/ui/view_hand_over.h"
#include "game/ui/view_templates.h"

namespace {
// Does nothing when no SFXManager instance exists, so callers need no check of their own.
void Sound(Configs::SOUND_INDEX index) {
    if (SFXManager* sfx = SFXManager::Instance())
        sfx->PlaySound(index, 1.0f);
}
}  // namespace

void UIManager::Awake() {
    Singleton<UIManager>::Awake();
    _coinPool.clear();
    _gemsPool.clear();
}

void UIManager::OnDestroy() { Singleton<UIManager>::OnDestroy(); }

void UIManager::Wire(const Wiring& w) {
    _popupParent = w.popupParent ? w.popupParent->GameObject() : nullptr;
    _overlay = w.overlay ? w.overlay->GameObject() : nullptr;
    _hardLevel = w.hardLevel ? w.hardLevel->GameObject() : nullptr;
    _coin = w.coin;
    _gems = w.gems;
    _textCoin = w.textCoin;
    _textGems = w.textGems;
    _coinParticle = w.coinParticle;
    _currencyOverlay = w.currencyOverlay;
    _toast = w.toast;
    // Has to come after _textCoin is set: it writes the stored balance into the new counter,
    // without animation or particles.
    UpdateCoin(false, false);
}

// Returns nullptr for a layer that was not wired. OpenView then falls back to this manager's own
// transform, while ShowToast shows nothing.
engine::Transform* UIManager::LayerTransform(Layer layer) const {
    engine::GameObject* object = nullptr;
    switch (layer) {
        case Layer::Popups: object = _popupParent.Get(); break;
        case Layer::Overlay: object = _overlay.Get(); break;
        case Layer::HardLevel: object = _hardLevel.Get(); break;
    }
    return object ? &object->Transform() : nullptr;
}

// --- views ---

Popup* UIManager::OpenView(engine::Handle<Popup>& cache, const std::string& path, Layer layer,
                           OpenAnimation animation) {
    if (!cache) {
        engine::GameObject* object = ViewTemplates::Views().Build(path);
        Popup* view = object ? object->GetComponent<Popup>() : nullptr;
        if (!view) {
            if (object) {
                engine::Log::Error("Template '{}' has no view on it", path);
                object->Destroy();
            }
            return nullptr;
        }
        // Asleep until step 4 wakes it, so its activation hook (the flag, the pause) runs then.
        object->SetActive(false);
        object->Transform().SetLocalPosition(glm::vec3(0.0f));
        object->Transform().SetParent(LayerTransform(layer) ? LayerTransform(layer) : &Transform(),
                                      false);
        // The view lives as long as the interface does, whichever scene built it.
        engine::World::Current().DontDestroyOnLoad(object);
        // Cached only once the build has succeeded, so after a failure the handle stays empty and
        // the next call tries again.
        cache = view;
    }
    Popup* view = cache.Get();
    // Stop and reset also run on a cached view, even one still open or partway through an
    // animation, so each opening starts from the same state. Callers must therefore pass their
    // data after OpenView returns, or Reset could undo it.
    view->StopAnimations();
    view->Reset();
    _isShowPopup = true;
    view->GameObject()->SetActive(true);
    view->Transform().SetAsLastSibling();
    switch (animation) {
        case OpenAnimation::Show: view->OnShow(); break;
        case OpenAnimation::FadeIn: view->OnFadeIn(); break;
        case OpenAnimation::None: break;
    }
    return view;
}

// False for null, and also for a view that is itself active but sits under an inactive parent.
bool UIManager::IsOpen(const Popup* view) const {
    return view && view->GameObject()->ActiveInHierarchy();
}

void UIManager::HideAllViews() {
    // Each cached view has to be listed here: a new Show method whose handle is left out would
    // leave its popup on screen. Handles still empty are skipped, and hidden views stay cached for
    // the next opening.
    for (engine::Handle<Popup>* cache :
         {&_settingView, &_loseView, &_rateView, &_winView, &_toolView, &_rankView, &_shopView,
          &_rewardView, &_claimToolView, &_hardLevelView, &_internetView}) {
        if (Popup* view = cache->Get()) {
            view->StopAnimations();
            view->GameObject()->SetActive(false);
        }
    }
    // Runs even if no view was open, and after the loop, so normal speed is the final state
    // whatever a view did to the time scale.
    engine::Time::SetTimeScale(1.0);
    _isShowPopup = false;
}

void UIManager::ShowToolView(const DataTool& data, std::function<void(bool)> callback,
                             std::function<void()> earned) {
    Popup* view = OpenView(_toolView, "Popups/ToolView", Layer::Popups, OpenAnimation::Show);
    _toolData = data;
    // The cast yields null both for a failed build and for a view without this interface. In
    // either case neither callback is called.
    if (auto* real = dynamic_cast<ViewHandOver::ToolView*>(view))
        real->InitData(data, std::move(callback), std::move(earned));
}

void UIManager::ShowHardLevelView() {
    Popup* view =
        OpenView(_hardLevelView, "Popups/HardLevelView", Layer::HardLevel, OpenAnimation::FadeIn);
    if (auto* real = dynamic_cast<ViewHandOver::HardLevelView*>(view))
        real->InitData();
}

void UIManager::ShowRateView() {
    OpenView(_rateView, "Popups/RateView", Layer::Overlay, OpenAnimation::Show);
}

void UIManager::ShowLoseView() {
    Popup* view = OpenView(_loseView, "Popups/LoseView", Layer::Popups, OpenAnimation::Show);
    if (auto* real = dynamic_cast<ViewHandOver::InfoView*>(view))
        real->SetInfo();
}

void UIManager::ShowWinView() {
    Popup* view = OpenView(_winView, "Popups/WinView", Layer::Popups, OpenAnimation::Show);
    if (auto* real = dynamic_cast<ViewHandOver::InfoView*>(view))
        real->SetInfo();
}

void UIManager::ShowClaimToolView(std::vector<engine::Transform*> pos) {
    Popup* view =
        OpenView(_claimToolView, "Popups/ClaimToolView", Layer::Popups, OpenAnimation::FadeIn);
    if (auto* real = dynamic_cast<ViewHandOver::ClaimToolView*>(view))
        real->InitData(std::move(pos));
}

void UIManager::ShowSetting() {
    Popup* view = OpenView(_settingView, "Popups/SettingView", Layer::Overlay, OpenAnimation::Show);
    const engine::Scene* scene = engine::World::Current().ActiveScene();
    // With no active scene this is false, so the settings popup gets its non-gameplay setup.
    const bool isGamePlay = scene && scene->Name() == "Main";
    if (auto* real = dynamic_cast<ViewHandOver::SettingView*>(view))
        real->SetUpSettingPopup(isGamePlay);
}

void UIManager::ShowRankView() {
    Popup* view = OpenView(_rankView, "Popups/RankView", Layer::Popups, OpenAnimation::Show);
    // The board is built at the first opening in each scene (the view itself tells).
    if (auto* real = dynamic_cast<ViewHandOver::RankView*>(view))
        real->SetInfo();
}

void UIManager::ShowInternetView() {
    OpenView(_internetView, "Popups/InternetView", Layer::Popups, OpenAnimation::FadeIn);
}

void UIManager::ShowRewardView(glm::vec3 posgift, const RewardBoxData& data,
                               std::function<void()> callback) {
    // Opens without an animation call; SetInfo receives the gift's position and takes over from
    // there.
    Popup* view = OpenView(_rewardView, "Popups/RewardView", Layer::Popups, OpenAnimation::None);
    if (auto* real = dynamic_cast<ViewHandOver::RewardView*>(view))
        real->SetInfo(posgift, data, std::move(callback));
}

void UIManager::ShowShopView() {
    // The shop's own fade-in keeps the currency display's state and shows it.
    OpenView(_shopView, "Popups/ShopView", Layer::Popups, OpenAnimation::FadeIn);
}

// --- counters ---

void UIManager::UpdateCoin(bool isAnimate, bool isPremium) {
    if (_textCoin)
        _textCoin->SetText(UserData::Coin(), isAnimate);
    if (isPremium && _coinParticle)
        _coinParticle->Play();
}

void UIManager::UpdateTickets(bool isAnimate, bool isPremium) {
    if (_textGems)
        _textGems->SetText(UserData::Ticket(), isAnimate);
    if (isPremium && _coinParticle)
        _coinParticle->Play();
}

void UIManager::EnableCurrencyOverlay(bool isEnable) {
    if (_currencyOverlay)
        _currencyOverlay->SetActive(isEnable);
}

bool UIManager::CurrencyOverlayState() const {
    // Tests the overlay's own switch, the one EnableCurrencyOverlay sets, so a caller can save
    // this value and restore it later.
    return _currencyOverlay && _currencyOverlay->ActiveSelf();
}

void UIManager::OnClickCurrency() {
    // Played before the checks, so a tap that the board refuses still clicks.
    Sound(Configs::SOUND_INDEX::BUTTON_UI);
    if (ShellLinks::BoardRefusesTaps())
        return;
    const engine::Scene* scene = engine::World::Current().ActiveScene();
    if (scene && scene->BuildIndex() == static_cast<int>(Configs::SCENE_INDEX::HOME)) {
        // The home screen shows its own shop page.
        ShellLinks::OpenHomeShop();
        return;
    }
    // Without this check a second tap would reset the open shop and replay its fade-in.
    if (_shopView && _shopView->GameObject()->ActiveInHierarchy())
        return;
    ShowShopView();
}

void UIManager::ShowLoading(bool isShow, std::function<void()> callback) {
    if (Loading* loading = _loadingScreen.Get()) {
        loading->ShowLoading(isShow, std::move(callback));
        return;
    }
    // With no loading screen set, the callback runs at once, so the caller's flow still continues.
    if (callback)
        callback();
}

void UIManager::SetLoadingScreen(Loading* loading) { _loadingScreen = loading; }

// --- toasts ---

void UIManager::ShowToast(const std::string& message) {
    // Messages arriving during the interval are dropped, not queued.
    if (!_allowToast)
        return;
    engine::Transform* overlay = LayerTransform(Layer::Overlay);
    if (_toast && overlay) {
        if (Toast* toast = _toast(overlay)) {
            // Set before the call because the rise is measured from the current height: from y = 0
            // the toast climbs to 300. With a time of 2 s it pops by 0.25 s, fades from 1 s to 1.5
            // s and is destroyed at 2 s.
            toast->Transform().SetLocalPosition(glm::vec3(0.0f));
            toast->ShowToast(message, 300.0f, 2.0f);
        }
    }
    // Cleared before the routine starts, so it cannot overwrite the true that the routine sets
    // later.
    _allowToast = false;
    StartRoutine(ToastThrottle());
}

engine::Routine UIManager::ToastThrottle() {
    // Waits in real time, so toasts become available again even while the time scale is zero.
    co_await engine::WaitRealtime(kToastInterval);
    _allowToast = true;
}
