#pragma once
// A localized label: sets the Text element on its object to the text of _textId in the current
// language, followed directly by _addOnValue (" 12" after "Level"), in the language's font. It
// refreshes whenever it is enabled and on every UPDATE_LANGUAGE while enabled; a label that was
// disabled during a change catches up when it is enabled again. The add-on stays across changes.
#include "engine/object/component.h"
#include "engine/object/handle.h"

#include <string>

namespace engine::ui {
class Text;
}

class Language : public engine::Behaviour {
  public:
    int TextId() const { return _textId; }
    // Chooses the text (authoring) and refreshes at once.
    void SetTextId(int textId);
    const std::string& AddOnValue() const { return _addOnValue; }
    // Stores value as the add-on and refreshes at once.
    void SetAddOnValue(std::string value);

    // Shows the text as described above. Subclasses show it their own way.
    virtual void UpdateLanguage();

    // The element written to; looked up again when it was missing.
    engine::ui::Text* TextElement();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The current language's text of _textId and its font written into the element.
    void Show(const std::string& text);
    std::string CurrentText() const;

    int _textId = 0;
    engine::Handle<engine::ui::Text> _text;
    std::string _addOnValue;
};
