#pragma once
// The language picker the settings view holds: one BtnLocalize per language, in language-id
// order, the one in use ticked. Build() makes the whole panel (title, five rows with names and
// ticks) under any parent, so the settings view only places it and answers the two calls of
// LanguagePickerHost.
#include "engine/object/component.h"
#include "engine/object/handle.h"

#include <vector>

namespace engine::ui {
class RectTransform;
}

class BtnLocalize;

// What the picker asks of the view that holds it.
class LanguagePickerHost {
  public:
    virtual ~LanguagePickerHost() = default;
    // Shows or hides the picker.
    virtual void ShowViewLanguage(bool isShow) = 0;
    // Shows the current language's name on the view's language button.
    virtual void SetTextLocalize() = 0;
};

class ViewLanguage : public engine::Behaviour {
  public:
    // Panel size in units of the 720 x 1280 design canvas: rows 100 tall (a thumb's reach),
    // the title above them.
    static constexpr float WIDTH = 560.0f;
    static constexpr float ROW_HEIGHT = 100.0f;
    static constexpr float ROW_GAP = 12.0f;
    static constexpr float TITLE_HEIGHT = 104.0f;
    static float Height();

    // Makes the picker centred in parent, filled (SetData) and shown. settings may be null: the
    // picker then hides itself when a language is chosen.
    static ViewLanguage* Build(engine::ui::RectTransform* parent, LanguagePickerHost* settings);

    void SetSettings(LanguagePickerHost* settings) { this->settings = settings; }
    // Authoring: the buttons, in language-id order.
    void SetButtons(std::vector<BtnLocalize*> buttons);
    const std::vector<engine::Handle<BtnLocalize>>& Buttons() const { return _btnLocalizes; }
    BtnLocalize* Target() const { return _btnTarget.Get(); }

    // Hands every button the settings view and this list; ticks the button at the position of
    // the language in use.
    void SetData();
    // Moves the tick from the ticked button to btn (which stays ticked when it was already).
    void SwapTarget(BtnLocalize* btn);

  private:
    std::vector<engine::Handle<BtnLocalize>> _btnLocalizes;
    LanguagePickerHost* settings = nullptr;
    engine::Handle<BtnLocalize> _btnTarget;
};
