#pragma once
// The shop: a scrolling list in two sections, the free tickets for a video and the boosters for
// coins, with a tab for each section. It exists twice: as the home screen's shop page (static:
// its back button shows the page beside it) and as a popup over a level, opened when coins run
// short or the currency counter is pressed (its back button closes it and puts the currency
// display back as it was).
#include "engine/object/handle.h"
#include "engine/tween/tween_handle.h"
#include "game/core/data_tool.h"
#include "game/ui/popup.h"

#include <vector>

namespace engine {
class GameObject;
}
namespace engine::ui {
class ScrollRect;
class Text;
}  // namespace engine::ui
class ItemFreeGems;

class ShopView : public Popup {
  public:
    static inline const char* PATH = "Popups/ShopView";
    // The page the static shop's back button shows.
    static constexpr int BACK_PAGE = 1;
    static constexpr float SCROLL_DURATION = 0.5f;
    static engine::GameObject* Build(bool isStatic = false);

    // The popup's opening: the first-or-return analytics, the currency display shown (its
    // state kept for the way back), then the fade-in.
    void OnFadeIn() override;
    void OnClickBack();
    // Both glide the list to a vertical position (0 the bottom, 1 the top).
    void ScollData(int index);
    void ScrollToSection(float verticalPos);
    // Buys one booster of the row for its coin price; a toast when the coins are short.
    void OnClickBuy(int row);

    bool IsStatic() const { return _isStatic; }
    bool OverlayState() const { return _overlayState; }
    engine::ui::ScrollRect* ScrollList() const { return _scrollView.Get(); }
    ItemFreeGems* FreeGems() const { return _freeGems.Get(); }
    const std::vector<DataTool>& Boosters() const { return _boosters; }

  private:
    void RefreshStocks();

    bool _isStatic = false;
    engine::Handle<engine::ui::ScrollRect> _scrollView;
    bool _overlayState = false;
    engine::Handle<ItemFreeGems> _freeGems;
    std::vector<DataTool> _boosters;
    std::vector<engine::Handle<engine::ui::Text>> _stocks;
    engine::TweenHandle _scroll;
};
