#pragma once
// The privacy question, our consent service's form: a short explanation and two answers. It is
// shown once before any ad can start, and again from the settings' privacy entry. The answer
// goes to the consent manager, which stores it and hands it to the ad provider.
#include "game/services/consent_manager.h"
#include "game/ui/popup.h"

#include <functional>

namespace engine::ui {
class Button;
}

namespace QuillfenSDK {

class ConsentView : public Popup {
  public:
    static constexpr const char* PATH = "Popups/ConsentView";
    // Builds the view's object (its template).
    static engine::GameObject* Build();
    // Registers the template and installs the form in the consent manager.
    static void Install();

    void Ask(std::function<void(bool)> answered) { answered_ = std::move(answered); }
    void Answer(bool accepted);
    engine::ui::Button* AcceptButton() const { return _accept.Get(); }
    engine::ui::Button* DeclineButton() const { return _decline.Get(); }

  private:
    std::function<void(bool)> answered_;
    engine::Handle<engine::ui::Button> _accept;
    engine::Handle<engine::ui::Button> _decline;
};

}  // namespace QuillfenSDK
