#pragma once
// A localized label after a number: shows _txtCount, a space, then the text of _textId ("24 in
// line"), refreshed like every Language label. The count is part of the layout (or set by the
// view that owns the label) and stays across language changes.
#include "game/ui/language.h"

class LanguageNumber : public Language {
  public:
    const std::string& TxtCount() const { return _txtCount; }
    // Stores the count and refreshes at once.
    void SetTxtCount(std::string count);

    void UpdateLanguage() override;

  private:
    std::string _txtCount;
};
