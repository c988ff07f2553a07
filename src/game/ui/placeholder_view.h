#pragma once
// A plain stand-in for a view that is not built yet: a real popup (mask, panel, animations)
// with a title, a line naming the view it stands for, one main button doing what the real
// view's main button does, and a close button where the real view has one. The entry point
// that opens it sets what the buttons do (PlaceholderFlows), so a player always has a way on.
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

class PlaceholderView : public Popup {
  public:
    struct Look {
        std::string viewName;  // the view it stands for ("WinView")
        const char* title = "";
        const char* button = "";
        unsigned ribbon = 0x3E7BFA;
        bool withClose = false;
        bool isPause = false;
    };
    // Builds the view's object (inactive parts wired, the view itself active).
    static engine::GameObject* Build(const Look& look);

    const std::string& ViewName() const { return _viewName; }
    engine::ui::Button* MainButton() const { return _main.Get(); }
    engine::ui::Button* CloseButton() const { return _close.Get(); }
    engine::ui::Text* Detail() const { return _detail.Get(); }

    // What the two buttons do; either may be empty (the close button then closes the view).
    void SetActions(std::function<void()> onMain, std::function<void()> onClose = nullptr);
    // The buttons' handlers: they act only while no animation runs.
    void OnClickMain();
    void OnClickClose();

  private:
    std::string _viewName;
    engine::Handle<engine::ui::Button> _main;
    engine::Handle<engine::ui::Button> _close;
    engine::Handle<engine::ui::Text> _detail;
    std::function<void()> _onMain;
    std::function<void()> _onClose;
};
