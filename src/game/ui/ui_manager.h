#pragma once
// The entry point for everything drawn over the board. What is here is the least that keeps the
// board's sequences correct until the interface shell is built: each view is a GameObject under
// the manager, activated with the data it was opened with, so tests (and later the real views)
// can see which view is up and answer it. No view answers by itself.
#include "engine/object/handle.h"
#include "game/boosters/data_tool.h"
#include "game/core/singleton.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
}

class UIManager : public Singleton<UIManager> {
  public:
    void ShowWinView();
    void ShowLoseView();
    // The offer view for data; callback(true) when the offer is taken, (false) when it is
    // closed without taking it.
    void ShowToolView(const DataTool& data, std::function<void(bool)> callback);
    void ShowRateView();
    void ShowHardLevelView();
    // Refreshes the coin counter (animated when isAnimate; a burst when isPremium).
    void UpdateCoin(bool isAnimate, bool isPremium);
    // Shows or hides the loading screen; the callback runs when done.
    void ShowLoading(bool isShow, std::function<void()> callback);

    bool IsShowPopup() const { return _isShowPopup; }
    void SetIsShowPopup(bool shown) { _isShowPopup = shown; }

    // --- what is up ---
    engine::GameObject* WinView() const { return _winView.Get(); }
    engine::GameObject* LoseView() const { return _loseView.Get(); }
    engine::GameObject* ToolView() const { return _toolView.Get(); }
    engine::GameObject* RateView() const { return _rateView.Get(); }
    engine::GameObject* HardLevelView() const { return _hardLevelView.Get(); }
    bool IsOpen(const engine::GameObject* view) const;
    // The record the tool view was last opened with.
    const DataTool& ToolViewData() const { return _toolData; }
    int CoinUpdates() const { return _coinUpdates; }

    // Answers the open tool view: taken (the offer's callback runs with true) or closed. A
    // closed continue offer (IdTool 4) leads to the lose view. Nothing when no offer is up.
    void AnswerToolView(bool accepted);
    // Closes a view (clears IsShowPopup).
    void Hide(engine::GameObject* view);

  private:
    engine::GameObject* Open(engine::Handle<engine::GameObject>& cache, const std::string& name);

    engine::Handle<engine::GameObject> _winView;
    engine::Handle<engine::GameObject> _loseView;
    engine::Handle<engine::GameObject> _toolView;
    engine::Handle<engine::GameObject> _rateView;
    engine::Handle<engine::GameObject> _hardLevelView;
    DataTool _toolData;
    std::function<void(bool)> _toolCallback;
    bool _isShowPopup = false;
    int _coinUpdates = 0;
};
