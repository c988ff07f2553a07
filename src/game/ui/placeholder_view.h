#pragma once
// A plain stand-in for a view that is not built yet: a real popup (mask, panel, animations)
// with a title, a body line, one main button doing what the real view's main button does, a
// close button where the real view has one, and a small note naming the view it stands for.
// The entry point that opens it sets what the buttons do (PlaceholderFlows), so a player always
// has a way on.
#include "game/ui/popup.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
class Language;

class PlaceholderView : public Popup {
  public:
    struct Look {
        std::string viewName;  // the view it stands for ("WinView")
        int title = 0;         // text ids
        int button = 0;
        int body = -1;  // none when negative
        unsigned ribbon = 0x3E7BFA;
        bool withClose = false;
        bool isPause = false;
    };
    // Builds the view's object.
    static engine::GameObject* Build(const Look& look);

    const std::string& ViewName() const { return _viewName; }
    engine::ui::Button* MainButton() const { return _main.Get(); }
    engine::ui::Button* CloseButton() const { return _close.Get(); }
    // A line of plain text under the body (an amount, a level).
    engine::ui::Text* Detail() const { return _detail.Get(); }
    engine::ui::Text* Title() const;
    engine::ui::Text* Body() const;
    void SetDetail(const std::string& text);
    // Texts chosen by the view's data (the offer's title and description).
    void SetTitleId(int textId);
    void SetBodyId(int textId);
    void SetButtonId(int textId);

    // What the two buttons do; either may be empty (the button then closes the view).
    void SetActions(std::function<void()> onMain, std::function<void()> onClose = nullptr);
    // The buttons' handlers: they act only while no animation runs.
    void OnClickMain();
    void OnClickClose();

  private:
    std::string _viewName;
    engine::Handle<engine::ui::Button> _main;
    engine::Handle<engine::ui::Button> _close;
    engine::Handle<engine::ui::Text> _detail;
    engine::Handle<Language> _title;
    engine::Handle<Language> _body;
    engine::Handle<Language> _buttonLabel;
    std::function<void()> _onMain;
    std::function<void()> _onClose;
};
