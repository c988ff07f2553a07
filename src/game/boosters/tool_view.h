#pragma once
// The offer view: one booster, a slot unlock or the continue offer of a stuck player, taken by
// paying coins or by watching a rewarded video. Opened through UIManager::ShowToolView(data,
// callback, earned): `earned` stores what the offer gives the moment it is earned (in the same
// write as the coins' charge, or at the video's end while the video still covers the screen),
// and the callback (with true) hands it over once the offer is taken; neither runs when the view
// is closed. Closing the continue offer (IdTool 4) leads to the lose view.
//
// A booster offer plays that booster's rig ("active"); the other offers show their icon. The
// video-only offer (IdTool 3) hides the coin button.
#include "game/core/data_tool.h"
#include "game/ui/popup.h"
#include "game/ui/view_hand_over.h"

#include <array>
#include <functional>
#include <string>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
class RectTransform;
class RigGraphic;
class Text;
}  // namespace engine::ui
class Language;

class ToolView : public Popup, public ViewHandOver::ToolView {
  public:
    static inline const char* PATH = "Popups/ToolView";
    static engine::GameObject* Build();

    void InitData(const DataTool& data, std::function<void(bool)> callback,
                  std::function<void()> earned) override;
    void SetDataText();

    void OnClickBuyCoin();
    void OnClickAds();
    void OnClickClose();

    const DataTool& CurrentDataTool() const { return _currentDataTool; }
    engine::ui::Button* BtnCoin() const { return _btnCoin.Get(); }
    engine::ui::Button* BtnAds() const { return _btnAds.Get(); }
    engine::ui::Button* BtnClose() const { return _btnClose.Get(); }
    engine::GameObject* FrameCoins() const;
    engine::ui::Text* PricesText() const { return _prices.Get(); }
    engine::ui::Image* Preview() const { return _preview.Get(); }
    // The booster rigs, in TYPE_TOOL order.
    engine::ui::RigGraphic* Animation(int idTool) const;

  private:
    // Earned by either path: what the offer gives is stored, once.
    void Earn();
    // Taken by either path: the grant, then the fade-out close.
    void Grant();

    engine::Handle<Language> _txtTitle;
    engine::Handle<Language> _txtDescription;
    engine::Handle<engine::ui::Text> _prices;
    engine::Handle<engine::ui::Image> _preview;
    std::array<engine::Handle<engine::ui::RigGraphic>, 3> _listAnimation;
    engine::Handle<engine::ui::Button> _btnCoin;
    engine::Handle<engine::ui::Button> _btnAds;
    engine::Handle<engine::ui::Button> _btnClose;
    DataTool _currentDataTool;
    std::function<void(bool)> _callback;
    std::function<void()> _earned;
};
