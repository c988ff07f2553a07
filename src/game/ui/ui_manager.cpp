#include "game/ui/ui_manager.h"

#include "engine/core/log.h"
#include "engine/object/game_object.h"
#include "game/core/user_data.h"

engine::GameObject* UIManager::Open(engine::Handle<engine::GameObject>& cache,
                                    const std::string& name) {
    if (!cache) {
        engine::GameObject* view = engine::GameObject::Create(name, &Transform());
        view->SetActive(false);
        cache = view;
    }
    _isShowPopup = true;
    cache->SetActive(true);
    cache->Transform().SetAsLastSibling();
    engine::Log::Info("Show {}", name);
    return cache.Get();
}

bool UIManager::IsOpen(const engine::GameObject* view) const { return view && view->ActiveSelf(); }

void UIManager::ShowWinView() { Open(_winView, "WinView"); }

void UIManager::ShowLoseView() { Open(_loseView, "LoseView"); }

void UIManager::ShowToolView(const DataTool& data, std::function<void(bool)> callback) {
    Open(_toolView, "ToolView");
    _toolData = data;
    _toolCallback = std::move(callback);
}

void UIManager::ShowRateView() { Open(_rateView, "RateView"); }

void UIManager::ShowHardLevelView() { Open(_hardLevelView, "HardLevelView"); }

void UIManager::UpdateCoin(bool isAnimate, bool isPremium) {
    ++_coinUpdates;
    engine::Log::Info("Coins {}{}{}", UserData::Coin(), isAnimate ? " (animated)" : "",
                      isPremium ? " (burst)" : "");
}

void UIManager::ShowLoading(bool isShow, std::function<void()> callback) {
    engine::Log::Info("{} loading screen", isShow ? "Show" : "Hide");
    if (callback)
        callback();
}

void UIManager::AnswerToolView(bool accepted) {
    if (!IsOpen(_toolView.Get()))
        return;
    // Taken from the manager first: the callback may open the offer again.
    auto callback = std::move(_toolCallback);
    _toolCallback = nullptr;
    const DataTool data = _toolData;
    if (accepted && callback)
        callback(true);
    Hide(_toolView.Get());
    if (!accepted) {
        if (callback)
            callback(false);
        if (data.IdTool == 4)
            ShowLoseView();
    }
}

void UIManager::Hide(engine::GameObject* view) {
    if (!view)
        return;
    view->SetActive(false);
    _isShowPopup = false;
}
