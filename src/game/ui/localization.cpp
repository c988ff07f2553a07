/*
 * Loads the text table, settles the language and serves texts and fonts from the two. Awake runs
 * the chain: LoadTable reads the file, FirstRunChoice turns the system language into an id once,
 * and ChangeLanguage stores the id and emits the event that labels answer by asking for their text
 * again. ParseTable does the strict checking, so GetStr can find a text by position without
 * looking at the entry's shape.
 */
#include "game/ui/localization.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/platform/system_language.h"
#include "engine/resource/json_reader.h"
#include "engine/resource/resources.h"
#include "game/core/event_manager.h"
#include "game/core/user_data.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace {

// Held at file scope, so a source can be installed before the Localization whose Awake reads it
// exists.
std::function<std::string()> systemLanguageSource;

const char* const kLanguageNames[Localization::LANGUAGE_COUNT] = {
    "English", "Vietnamese", "Russian", "Spanish", "Brazilian Portuguese"};

// The locale a desktop session runs in, the way the C library picks it: LC_ALL over
// LC_MESSAGES over LANG. "C" and "POSIX" name no language.
std::string EnvironmentLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as unset, and the next one in the order is
        // tried.
        if (!value || !*value)
            continue;
        std::string code(value);
        // The prefix test also passes over forms with an encoding, such as "C.UTF-8".
        if (code == "C" || code == "POSIX" || code.rfind("C.", 0) == 0)
            continue;
        return engine::LanguageNameFromCode(code);
    }
    return "Unknown";
}

// The checks on one entry; empty when it is sound.
std::string EntryFault(const nlohmann::json& entry, size_t index) {
    if (!entry.is_object())
        return fmt::format("entry {} is not an object", index);
    auto id = entry.find("textId");
    // The type is tested before the value is read, because get throws on a value of the wrong
    // kind.
    if (id == entry.end() || !id->is_number_integer())
        return fmt::format("entry {} has no integer textId", index);
    // Compared as long long: cut down to a 32-bit int, an id of 4294967296 would turn into 0 and
    // pass as the first entry.
    if (id->get<long long>() != static_cast<long long>(index))
        return fmt::format(
            "entry {} has textId {} where {} belongs (ids must run 0, 1, 2, ... "
            "without gaps)",
            index, id->get<long long>(), index);
    auto strings = entry.find("stringData");
    if (strings == entry.end() || !strings->is_array())
        return fmt::format("entry {} (textId {}) has no stringData list", index, index);
    for (int lang = 0; lang < Localization::LANGUAGE_COUNT; ++lang) {
        // The size test has to come first, since indexing a const JSON array past its end is
        // undefined. Strings beyond the last language pass this check and are not copied into the
        // table.
        if (static_cast<size_t>(lang) >= strings->size() || !(*strings)[lang].is_string())
            return fmt::format("entry {} (textId {}) has no {} text (stringData[{}])", index, index,
                               kLanguageNames[lang], lang);
    }
    return {};
}

}  // namespace

Localization* Localization::Ensure() {
    // Searched in the current world rather than the cache: a label never takes its texts from a
    // world that is on its way out.
    if (auto* existing = engine::World::Current().FindObjectOfType<Localization>())
        return existing;
    // It lives with the persistent root, so a scene change neither reloads the table nor
    // announces the language again.
    engine::GameObject* object = engine::GameObject::Create("Localization");
    engine::World::Current().DontDestroyOnLoad(object);
    return object->AddComponent<Localization>();
}

Localization* Localization::Get() {
    if (Localization* cached = Instance())
        return cached;
    return Ensure();
}

void Localization::SetSystemLanguageSource(std::function<std::string()> source) {
    systemLanguageSource = std::move(source);
}

std::string Localization::SystemLanguage() {
    return systemLanguageSource ? systemLanguageSource() : EnvironmentLanguage();
}

int Localization::LanguageIdOf(const std::string& systemLanguage) {
    using C = Configs::TYPE_COUNTRY;
    if (systemLanguage == "Vietnamese")
        return static_cast<int>(C::VIETNAM);
    if (systemLanguage == "Russian")
        return static_cast<int>(C::RUSIA);
    if (systemLanguage == "Spanish")
        return static_cast<int>(C::SPANISH);
    if (systemLanguage == "Portuguese")
        return static_cast<int>(C::BRAZIL);
    // This also takes in "Unknown", which EnvironmentLanguage returns when no variable names a
    // language.
    return static_cast<int>(C::ENGLISH);
}

std::optional<LanguageList> Localization::ParseTable(const std::string& text, std::string* error) {
    // Shared exit for a refused table: error may be null when the caller does not want the reason.
    auto fail = [&](std::string why) -> std::optional<LanguageList> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    std::string parseError;
    std::optional<nlohmann::json> parsed = engine::JsonReader::Parse(text, parseError);
    if (!parsed)
        return fail(std::move(parseError));
    const nlohmann::json& doc = *parsed;
    // The end iterator stands in when the document is not an object, and the test below checks for
    // that case before it looks at the iterator.
    auto list = doc.is_object() ? doc.find("languageData") : doc.end();
    if (!doc.is_object() || list == doc.end() || !list->is_array())
        return fail("no \"languageData\" list");

    // The checks above leave the library nothing to throw on; the guard keeps an oversight to
    // one refused table.
    std::string fault;
    std::optional<LanguageList> table = engine::JsonReader::Guard(
        [&]() -> std::optional<LanguageList> {
            LanguageList out;
            out.languageData.reserve(list->size());
            for (size_t i = 0; i < list->size(); ++i) {
                const nlohmann::json& entry = (*list)[i];
                // fault is captured by reference, so the reason can leave the lambda alongside the
                // empty result.
                if (fault = EntryFault(entry, i); !fault.empty())
                    return std::nullopt;
                MultipleLang lang;
                // EntryFault has just confirmed that textId equals i, so the position can stand
                // for the id.
                lang.textId = static_cast<int>(i);
                for (int l = 0; l < LANGUAGE_COUNT; ++l)
                    lang.stringData.push_back(entry.at("stringData").at(l).get<std::string>());
                out.languageData.push_back(std::move(lang));
            }
            return out;
        },
        fault);
    if (!table)
        return fail(std::move(fault));
    return table;
}

bool Localization::LoadTable() {
    // The old table is dropped before the new one is read. A reload that fails therefore leaves no
    // table, and GetStr turns to markers instead of serving outdated texts.
    langArr = {};
    _tableOk = false;
    // A missing file is reported by the resource loader itself.
    std::optional<std::string> text = engine::Resources::LoadText(_localizeData);
    if (!text)
        return false;
    std::string error;
    std::optional<LanguageList> table = ParseTable(*text, &error);
    if (!table) {
        engine::Log::Error("Localization table '{}' refused: {}; texts show as #id markers",
                           _localizeData, error);
        return false;
    }
    langArr = std::move(*table);
    _tableOk = true;
    return true;
}

void Localization::Awake() {
    Singleton<Localization>::Awake();
    // The order matters: the table and the stored id must both be in place before ChangeLanguage
    // emits its event, because labels respond to it by calling GetStr.
    LoadTable();
    FirstRunChoice();
    ChangeLanguage(UserData::LanguageId());
}

void Localization::FirstRunChoice() {
    // Once made, by the device or by the player, the choice stays: later runs skip this.
    if (UserData::CurrentLanguage() != 0)
        return;
    const std::string system = SystemLanguage();
    UserData::SetLanguageId(LanguageIdOf(system));
    // CurrentLanguage serves as a flag here, not as an id: any nonzero value means the choice has
    // been made. The language itself is kept in LanguageId.
    UserData::SetCurrentLanguage(1);
    engine::Log::Info("First run: system language {} gives interface language {}", system,
                      UserData::LanguageId());
}

int Localization::CurrentLanguageId() {
    const int id = UserData::LanguageId();
    // The result is a valid index into stringData whatever the store holds: a stored 7 or -1 gives
    // 0.
    return id >= 0 && id < LANGUAGE_COUNT ? id : 0;
}

// The order of the tests decides the fallback. A negative id means no text and gives an empty
// string even when the table was refused, whereas id 12 then gives "#12".
std::string Localization::GetStr(int labelKind) const {
    if (labelKind < 0)
        return {};
    if (!_tableOk)
        return "#" + std::to_string(labelKind);
    if (labelKind >= static_cast<int>(langArr.languageData.size()))
        return {};
    // Both indexes are in range: the tests above bound labelKind, and ParseTable accepts only
    // entries with a string for each id that CurrentLanguageId can return.
    return langArr.languageData[labelKind].stringData[CurrentLanguageId()];
}

const std::string& Localization::GetFontText() const {
    const size_t id = static_cast<size_t>(CurrentLanguageId());
    return _listFontData[id < _listFontData.size() ? id : 0];
}

void Localization::ChangeLanguage(int langId) {
    // Stored before the event goes out, so labels that refresh on it read the new id. The value is
    // not checked here; CurrentLanguageId deals with one out of range. The event is sent even when
    // the id is unchanged, which Awake uses to announce the stored language.
    UserData::SetLanguageId(langId);
    EventManager::EmitEvent(EVENT_TYPE::UPDATE_LANGUAGE);
}
