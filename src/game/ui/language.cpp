/*
 * Keeps the Text on its object in step with the current language. The setters, OnEnable and the
 * language event lead to the virtual UpdateLanguage, which builds the string and hands it to Show;
 * Show writes the string and the font.
 */
#include "game/ui/language.h"

#include "engine/object/game_object.h"
#include "engine/ui/text.h"
#include "game/core/event_manager.h"
#include "game/ui/localization.h"

void Language::Awake() { _text = GameObject()->GetComponent<engine::ui::Text>(); }

void Language::OnEnable() {
    EventManager::OnUpdateLanguage.Add(this, &Language::UpdateLanguage);
    UpdateLanguage();
}

void Language::OnDisable() {
    EventManager::OnUpdateLanguage.Remove(this, &Language::UpdateLanguage);
}

void Language::SetTextId(int textId) {
    _textId = textId;
    UpdateLanguage();
}

void Language::SetAddOnValue(std::string value) {
    _addOnValue = std::move(value);
    UpdateLanguage();
}

engine::ui::Text* Language::TextElement() {
    // A setter can run before Awake has filled the handle, so the lookup is repeated here while it
    // is empty.
    if (!_text)
        _text = GameObject()->GetComponent<engine::ui::Text>();
    return _text.Get();
}

std::string Language::CurrentText() const { return Localization::Get()->GetStr(_textId); }

void Language::Show(const std::string& text) {
    engine::ui::Text* element = TextElement();
    if (!element)
        return;
    element->SetText(text);
    element->SetFont(Localization::Get()->GetFontText());
}

void Language::UpdateLanguage() { Show(CurrentText() + _addOnValue); }
