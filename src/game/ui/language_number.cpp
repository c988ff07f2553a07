/*
 * Puts the count before the localized text and leaves the add-on out.
 */
#include "game/ui/language_number.h"

void LanguageNumber::SetTxtCount(std::string count) {
    _txtCount = std::move(count);
    UpdateLanguage();
}

void LanguageNumber::UpdateLanguage() { Show(_txtCount + " " + CurrentText()); }
