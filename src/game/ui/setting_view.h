#pragma once
// The settings popup: the music, sound and vibration toggles, the language row that opens the
// language picker, and (in the gameplay scene only) the home and replay buttons. The body is a
// scrolling list with a slim slider beside it that moves with it both ways; the slider shows
// only when the body is taller than the room the screen leaves for it.
#include "engine/object/handle.h"
#include "game/ui/popup.h"
#include "game/ui/view_hand_over.h"
#include "game/ui/view_language.h"

#include <array>
#include <vector>

namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
class ScrollRect;
class Slider;
class Text;
}  // namespace engine::ui
class SettingButton;

class SettingView : public Popup, public LanguagePickerHost, public ViewHandOver::SettingView {
  public:
    static constexpr const char* TEMPLATE = "Popups/SettingView";
    // The view template: builds the whole view, closed, in the current world.
    static engine::GameObject* Build();

    // Opened by UIManager::ShowSetting: home and replay only when isGamePlay, every toggle
    // showing its setting, the picker hidden, the current language's name on its row.
    void SetUpSettingPopup(bool isGamePlay) override;
    void SetTextLocalize() override;
    void ShowViewLanguage(bool isShow) override;
    // The list scrolled: slider value = 1 - its vertical position.
    void UpdateSlider();
    // The slider moved: the list's vertical position = 1 - slider value.
    void UpdateScroll();

    // --- the buttons ---
    void OnClickClose();
    void OnClickLanguage();
    // Gameplay only: close, then go home.
    void OnClickHome();
    // Gameplay only: close, then restart the level.
    void OnClickReplay();

    // --- what the view holds (tests, tools) ---
    std::vector<SettingButton*> Buttons() const;
    engine::GameObject* FrameReplay() const { return _frameReplay.Get(); }
    ViewLanguage* Picker() const { return _viewLanguage.Get(); }
    engine::ui::Text* TxtLanguage() const { return txtLanguage.Get(); }
    engine::ui::Slider* GetSlider() const { return _slider.Get(); }
    engine::ui::ScrollRect* Scroll() const { return _scroll.Get(); }
    engine::ui::RectTransform* Body() const { return _body.Get(); }
    // The named buttons of the view ("Close", "Language", "Home", "Replay"), for taps in tests.
    engine::GameObject* ButtonObject(const std::string& name) const;

  private:
    // Sizes the panel to its body (within the screen) and shows the slider when the body
    // still does not fit.
    void Layout();

    std::vector<engine::Handle<SettingButton>> _listBtn;
    engine::Handle<engine::GameObject> _frameReplay;
    engine::Handle<ViewLanguage> _viewLanguage;
    engine::Handle<engine::GameObject> _pickerShade;
    engine::Handle<engine::ui::Text> txtLanguage;
    // The text ids of the five language names, by language id.
    std::array<int, 5> txtLocalize{};
    engine::Handle<engine::ui::Slider> _slider;
    engine::Handle<engine::ui::ScrollRect> _scroll;
    engine::Handle<engine::ui::RectTransform> _face;
    engine::Handle<engine::ui::RectTransform> _body;
    engine::Handle<engine::ui::RectTransform> _content;
    // How far down the body's rows reach (the toggles, the language and the privacy rows).
    float _rowsHeight = 0.0f;
    bool _syncing = false;
};
