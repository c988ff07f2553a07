#pragma once
// Every interface text comes from one table (content/localization.json), one column per
// language. Localization loads it once, picks the language on the first run from the system
// language, serves texts by id in the current language with that language's font, and
// announces a change of language with UPDATE_LANGUAGE so every enabled label refreshes.
//
// The language id lives only in the preference store (UserData::LanguageId), so every scene sees
// the same language. A text is found by its position in the table, so the loader refuses a table
// whose ids do not run 0, 1, 2, ... or whose entry lacks one of the five languages: one error
// line names the entry, and the game goes on showing "#id" markers in place of texts.
#include "game/core/configs.h"
#include "game/core/singleton.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct MultipleLang {
    int textId = 0;
    // One string per language id: 0 English, 1 Vietnamese, 2 Russian, 3 Spanish, 4 Brazilian
    // Portuguese.
    std::vector<std::string> stringData;
};

struct LanguageList {
    std::vector<MultipleLang> languageData;
};

class Localization : public Singleton<Localization> {
  public:
    // The five interface languages, TYPE_COUNTRY 0 to 4.
    static constexpr int LANGUAGE_COUNT = 5;
    static constexpr const char* DEFAULT_TABLE = "localization";

    // The world's Localization, made (and started) under the persistent root when there is
    // none, so a label always has its texts.
    static Localization* Ensure();
    // The live Localization (the cached one when there is one, else Ensure()): what labels ask.
    static Localization* Get();

    // Where the first run reads the system language from, as an English name ("Portuguese").
    // The windowed game installs its platform's; without one the locale variables of the
    // environment (LC_ALL, LC_MESSAGES, LANG) are read. Null restores that default.
    static void SetSystemLanguageSource(std::function<std::string()> source);
    static std::string SystemLanguage();
    // Vietnamese 1, Russian 2, Spanish 3, Portuguese 4, anything else 0 (English).
    static int LanguageIdOf(const std::string& systemLanguage);

    // Parses a table. Empty, with one line in *error naming the entry and the fault, when the
    // text is not JSON, an id is out of place or an entry lacks a language.
    static std::optional<LanguageList> ParseTable(const std::string& text, std::string* error);

    // The table asset to read (a resource path; set before the object starts, or reload).
    void SetLocalizeData(std::string path) { _localizeData = std::move(path); }
    // Reads the table again (tests, and a future hot reload); false when it was refused.
    bool LoadTable();
    bool TableLoaded() const { return _tableOk; }
    const LanguageList& Table() const { return langArr; }

    // The text of id in the current language; empty past the end of the table. A stored
    // language id outside 0..4 reads as English.
    std::string GetStr(int labelKind) const;
    // The font family of the current language.
    const std::string& GetFontText() const;
    // Stores langId as the language and announces UPDATE_LANGUAGE.
    void ChangeLanguage(int langId);

    // The language the texts are shown in: LanguageId, or 0 when the store holds an id that
    // names no language.
    static int CurrentLanguageId();

  protected:
    // Loads the table, makes the first-run choice and announces the language, all when the
    // object is created, so texts are ready for every label made after it.
    void Awake() override;

  private:
    void FirstRunChoice();

    std::string _localizeData = DEFAULT_TABLE;
    LanguageList langArr;
    std::vector<std::string> _listFontData =
        std::vector<std::string>(LANGUAGE_COUNT, std::string("Noto Sans"));
    bool _tableOk = false;
};
