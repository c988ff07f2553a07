// The text table and the language: the first-run choice from the system language, texts by id
// in the player's language, labels that follow a change of language with their add-ons, and a
// broken table that is refused in one line while the game goes on.
#include "game/ui/localization.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/sprite_library.h"
#include "engine/resource/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/event_manager.h"
#include "game/core/user_data.h"
#include "game/ui/language.h"
#include "game/ui/language_number.h"
#include "game/ui/language_ui.h"
#include "game/ui/text_id.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::PreferenceStore;

// Plays launches of the game against static state: the current PreferenceStore, the EventManager
// events, the system language source and the log listeners. The store is in memory, so what
// UserData writes survives a NewRun but not the end of a test. A launch goes through NewRun, which
// gives an empty world and a canvas, then Start, after which the language is chosen and announced;
// Label then builds text objects whose strings are compared after a ChangeLanguage.
// LocalizationFileTest adds a temporary content root, which has to be in place before Start
// because the table is read from there.
class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory());
        EventManager::ClearAllForTests();
        // The lambda reads the field when it is called, so a test may change systemLanguage up to
        // the moment of Start.
        Localization::SetSystemLanguageSource([this] { return systemLanguage; });
        // Keeps just the lines logged at Error level, so that a test can count them. The returned
        // id is needed to remove the listener, which holds a pointer to this fixture.
        listener = engine::Log::AddListener([this](engine::LogLevel level, const std::string& l) {
            if (level == engine::LogLevel::Error)
                errors.push_back(l);
        });
        NewRun();
    }
    // The listener goes first, so lines logged while the world is torn down no longer reach
    // errors. The world goes next, while the events and the store are still in place for the
    // objects being destroyed.
    void TearDown() override {
        engine::Log::RemoveListener(listener);
        world.reset();
        Localization::SetSystemLanguageSource(nullptr);
        EventManager::ClearAllForTests();
        PreferenceStore::SetCurrent(nullptr);
    }
    // A launch: a new world over the same saves.
    void NewRun() {
        // The old world is destroyed before the new one is made; assigning over it would have both
        // alive for a moment. Event listeners are dropped too, so a test has to subscribe after
        // its last NewRun. The preference store stays as it is, which is what makes this a later
        // launch and not a fresh install.
        world.reset();
        EventManager::ClearAllForTests();
        world = std::make_unique<engine::World>();
        world->SetScreenSize(720, 1280);
        canvas = world->CreateObject("Canvas")->AddComponent<engine::ui::Canvas>();
    }
    // Gives the existing object if the world has one, so a second call starts nothing. The choice
    // of language, the reading of the table and the announcement are done on return; the tests
    // read their results without stepping a frame.
    Localization* Start() { return Localization::Ensure(); }
    // Without a parent the label hangs on the canvas. The text element is added before the label
    // component, so SetTextId has something to write into and the string can be read right away.
    template <class L = Language>
    L* Label(int textId, GameObject* parent = nullptr) {
        GameObject* o = world->CreateObject(
            "Label", parent ? &parent->Transform() : &canvas->GameObject()->Transform());
        o->AddComponent<engine::ui::Text>();
        auto* label = o->AddComponent<L>();
        label->SetTextId(textId);
        return label;
    }
    // Needs a label that has found its text element; the pointer is not checked.
    static std::string Shown(Language* label) { return label->TextElement()->GetText(); }

    std::string systemLanguage = "English";
    std::unique_ptr<engine::World> world;
    engine::ui::Canvas* canvas = nullptr;
    int listener = 0;
    // Error lines in the order they were logged, gathered from SetUp on, so a test with several
    // launches clears it between them.
    std::vector<std::string> errors;
};

// --- the first-run choice --------------------------------------------------------------------

TEST_F(LocalizationTest, FirstRunPicksTheLanguageFromTheSystemLanguage) {
    struct Case {
        const char* system;
        int languageId;
    };
    // The ids are 0 English, 1 Vietnamese, 2 Russian, 3 Spanish and 4 Brazilian Portuguese.
    // German, Chinese and an unknown system have no texts of their own and fall back to 0.
    const Case cases[] = {
        {"Portuguese", 4}, {"German", 0},  {"Vietnamese", 1}, {"Russian", 2},
        {"Spanish", 3},    {"English", 0}, {"Unknown", 0},    {"Chinese (simplified)", 0},
    };
    for (const Case& c : cases) {
        // Each case needs an empty store. With the former one, the choice made for Portuguese
        // would count as already made and German would still read 4.
        PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory());
        NewRun();
        systemLanguage = c.system;
        // CurrentLanguage holds no language id: 0 means that no choice has been made and 1 that
        // one has. The id itself is in LanguageId, where 0 is English and so could not tell the
        // two apart.
        ASSERT_EQ(UserData::CurrentLanguage(), 0) << "fresh install: no choice made yet";
        Start();
        EXPECT_EQ(UserData::LanguageId(), c.languageId) << c.system;
        // The mark is set for the fallback to English as well, so the next launch does not choose
        // again.
        EXPECT_EQ(UserData::CurrentLanguage(), 1) << c.system;
    }
}

TEST_F(LocalizationTest, FirstRunReadsTheLocaleFromTheEnvironmentLikeTheCLibrary) {
    // No source set: the desktop's locale variables, LC_ALL over LC_MESSAGES over LANG; "C" and
    // "POSIX" (and "C.UTF-8") name no language, so the next variable is asked.
    Localization::SetSystemLanguageSource(nullptr);
    struct Case {
        const char *lcAll, *lcMessages, *lang;
        int languageId;
    };
    // The country, encoding and modifier do not matter: "pt_BR.UTF-8" and "pt_PT@euro" both give
    // 4. With LC_ALL "C" and LC_MESSAGES "es_ES.UTF-8" the first names no language, the second
    // gives 3, and LANG is not reached. "de_DE.UTF-8" does name a language, but one without texts,
    // so it ends at 0 like the row with nothing set.
    const Case cases[] = {
        {"pt_BR.UTF-8", "ru_RU.UTF-8", "vi_VN.UTF-8", 4},
        {nullptr, "ru_RU.UTF-8", "vi_VN.UTF-8", 2},
        {"", "", "vi_VN.UTF-8", 1},
        {"C", "es_ES.UTF-8", "vi_VN", 3},
        {"POSIX", "C.UTF-8", "ru_RU", 2},
        {"C", "POSIX", "C", 0},
        {nullptr, nullptr, nullptr, 0},
        {nullptr, nullptr, "de_DE.UTF-8", 0},
        {nullptr, "pt_PT@euro", nullptr, 4},
    };
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // The environment belongs to the whole process, so the values are put back at the end. The
    // optional keeps an unset variable apart from a set one, and the copy into a string is needed
    // because setenv may invalidate the pointer getenv returned.
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names) {
        const char* v = std::getenv(name);
        saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
    for (const Case& c : cases) {
        const char* values[] = {c.lcAll, c.lcMessages, c.lang};
        std::string trace;
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                setenv(names[i], values[i], 1);
            else
                unsetenv(names[i]);
            // A null pointer cannot be appended to a string, hence the "(unset)" in its place.
            trace += std::string(names[i]) + "=" + (values[i] ? values[i] : "(unset)") + " ";
        }
        // Added to each failure message until the end of this pass of the loop, so the failing row
        // can be told from its variables.
        SCOPED_TRACE(trace);
        PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory());
        NewRun();
        Start();
        // These checks are EXPECT and not ASSERT on purpose of the loop below: an ASSERT would
        // return from the test and leave the environment changed.
        EXPECT_EQ(UserData::LanguageId(), c.languageId);
        EXPECT_EQ(UserData::CurrentLanguage(), 1);
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[i])
            setenv(names[i], saved[i]->c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

TEST_F(LocalizationTest, ALaterRunKeepsThePlayersPick) {
    systemLanguage = "Vietnamese";
    Start();
    ASSERT_EQ(UserData::LanguageId(), 1);
    // Stores the new id, 2, over the 1 chosen from the system language.
    Localization::Get()->ChangeLanguage(static_cast<int>(Configs::TYPE_COUNTRY::RUSIA));

    // Same store, and systemLanguage still says Vietnamese. If this launch chose again, the id
    // would go back to 1.
    NewRun();
    Start();
    EXPECT_EQ(UserData::LanguageId(), 2) << "the device's language does not override the pick";
    Language* label = Label(TextId::PLAY);
    EXPECT_EQ(Shown(label), "Играть");
}

TEST_F(LocalizationTest, StartingAnnouncesTheLanguageOnce) {
    int heard = 0;
    // Subscribed after the NewRun in SetUp, which would have dropped the listener, and before
    // Start, whose announcement is to be heard.
    EventManager::OnUpdateLanguage.Add(this, 0, [&] { ++heard; });
    Start();
    EXPECT_EQ(heard, 1);
    Start();  // the same object: no second start
    EXPECT_EQ(heard, 1);
}

TEST_F(LocalizationTest, ASceneChangeKeepsTheTableAndTheLanguage) {
    world->Scenes().Register(1, "Home", [](engine::Scene&) {});
    world->Scenes().Register(2, "Main", [](engine::Scene&) {});
    // A scene is loaded before Start, so the object is created while a scene is up that the second
    // load then replaces.
    ASSERT_TRUE(world->Scenes().LoadScene(1));
    Localization* first = Start();
    // The handle turns false once its object is destroyed. A raw pointer would keep its value and
    // could not show that.
    engine::Handle<Localization> kept(first);
    first->ChangeLanguage(static_cast<int>(Configs::TYPE_COUNTRY::SPANISH));
    // Counting begins after ChangeLanguage, so the count holds just what the scene change itself
    // would announce.
    int heard = 0;
    EventManager::OnUpdateLanguage.Add(this, 0, [&] { ++heard; });
    ASSERT_TRUE(world->Scenes().LoadScene(2));
    world->Step(1.0 / 60.0);
    ASSERT_TRUE(kept) << "the table lives with the persistent root";
    EXPECT_EQ(Localization::Get(), first) << "the same object, not a new one per scene";
    EXPECT_EQ(heard, 0) << "no second start";
    EXPECT_EQ(first->GetStr(TextId::PLAY), "Jugar");
}

// --- texts by id -----------------------------------------------------------------------------

TEST_F(LocalizationTest, GetStrServesTheCurrentLanguageAndNothingPastTheEnd) {
    Localization* loc = Start();
    const int count = static_cast<int>(loc->Table().languageData.size());
    // 91 is the highest id the game asks for by number, so the table has to reach past it.
    ASSERT_GT(count, 91);
    const char* play[] = {"Play", "Chơi", "Играть", "Jugar", "Jogar"};
    for (int lang = 0; lang < Localization::LANGUAGE_COUNT; ++lang) {
        // Writes the stored id without going through ChangeLanguage. GetStr looks the id up at
        // each call, so the next text is already in the new language.
        UserData::SetLanguageId(lang);
        EXPECT_EQ(loc->GetStr(TextId::PLAY), play[lang]);
        // Valid ids run from 0 to count - 1; this is the last of them, and the next check asks for
        // the first id past the end.
        EXPECT_FALSE(loc->GetStr(count - 1).empty());
        EXPECT_EQ(loc->GetStr(count), "") << "the id equal to the number of entries";
        EXPECT_EQ(loc->GetStr(count + 100), "");
        EXPECT_EQ(loc->GetFontText(), "Noto Sans");
    }
}

TEST_F(LocalizationTest, AStoredLanguageIdThatNamesNoLanguageReadsAsEnglish) {
    Localization* loc = Start();
    // The languages are 0 to 4, so 5 is the first id above the range, 42 is far above it and -1 is
    // below it. A stored id must not be used as an index unchecked.
    for (int bad : {5, 42, -1}) {
        UserData::SetLanguageId(bad);
        EXPECT_EQ(loc->GetStr(TextId::PLAY), "Play") << bad;
        EXPECT_EQ(loc->GetFontText(), "Noto Sans") << bad;
    }
}

// --- labels ----------------------------------------------------------------------------------

TEST_F(LocalizationTest, LabelsKeepTheirAddOnAndCountAcrossALanguageChange) {
    systemLanguage = "English";
    Start();
    Language* level = Label(TextId::LEVEL);
    // The label puts no space between its text and the add-on, so the add-on brings its own:
    // "Level" and " 7" give "Level 7".
    level->SetAddOnValue(" 7");
    // This kind of label shows the count in front of the words, where an add-on follows them.
    auto* waiting = Label<LanguageNumber>(TextId::IN_LINE);
    waiting->SetTxtCount("24");
    EXPECT_EQ(Shown(level), "Level 7");
    EXPECT_EQ(Shown(waiting), "24 in line");

    struct Case {
        Configs::TYPE_COUNTRY lang;
        const char* level;
        const char* waiting;
    };
    const Case cases[] = {
        {Configs::TYPE_COUNTRY::VIETNAM, "Màn 7", "24 khách đang chờ"},
        {Configs::TYPE_COUNTRY::RUSIA, "Уровень 7", "24 в очереди"},
        {Configs::TYPE_COUNTRY::SPANISH, "Nivel 7", "24 en la fila"},
        {Configs::TYPE_COUNTRY::BRAZIL, "Fase 7", "24 na fila"},
        {Configs::TYPE_COUNTRY::ENGLISH, "Level 7", "24 in line"},
    };
    // Every change builds the string again from the table text and the kept add-on, not from what
    // is on screen. The last row returns to English and must read "Level 7" again, without a
    // second 7 gathered on the way.
    for (const Case& c : cases) {
        Localization::Get()->ChangeLanguage(static_cast<int>(c.lang));
        EXPECT_EQ(Shown(level), c.level) << "at once, without a frame";
        EXPECT_EQ(Shown(waiting), c.waiting);
        EXPECT_EQ(level->TextElement()->Font(), "Noto Sans");
    }
}

TEST_F(LocalizationTest, AHiddenLabelCatchesUpWhenShownAndADestroyedOneIsForgotten) {
    Start();
    GameObject* page = world->CreateObject("Page", &canvas->GameObject()->Transform());
    Language* onPage = Label(TextId::SHOP, page);
    Language* gone = Label(TextId::SHOP);
    page->SetActive(false);
    // The destruction is complete after the next frame; from then on the pointer must not be used.
    // The language change below would reach the dead label if it were still subscribed.
    gone->GameObject()->Destroy();
    world->Step(1.0 / 60.0);

    Localization::Get()->ChangeLanguage(static_cast<int>(Configs::TYPE_COUNTRY::SPANISH));
    EXPECT_EQ(Shown(onPage), "Shop") << "a disabled label misses the change";
    // Enabling the label rewrites its text from the current language at once, with no frame in
    // between.
    page->SetActive(true);
    EXPECT_EQ(Shown(onPage), "Tienda");
}

TEST_F(LocalizationTest, ALabelWithoutATextElementFindsOneAddedLater) {
    Start();
    GameObject* o = world->CreateObject("Late", &canvas->GameObject()->Transform());
    auto* label = o->AddComponent<Language>();
    label->SetTextId(TextId::RETRY);  // no text element yet: nothing to write, no crash
    o->AddComponent<engine::ui::Text>();
    // English is already the language here, yet the change is announced all the same. The label
    // takes this refresh as its chance to look for a text element again.
    Localization::Get()->ChangeLanguage(0);
    ASSERT_NE(label->TextElement(), nullptr);
    EXPECT_EQ(Shown(label), "Retry");
}

TEST_F(LocalizationTest, APictureLabelShowsItsLanguagesSpriteAtItsOwnSize) {
    Start();
    // Four bytes for each pixel: 40 x 20 needs 3200 bytes and 120 x 30 needs 14400. The two differ
    // in both sides, so a size left over from the other picture would show.
    engine::SpriteImage small{40, 20, std::vector<uint8_t>(40 * 20 * 4, 255)};
    engine::SpriteImage wide{120, 30, std::vector<uint8_t>(120 * 30 * 4, 255)};
    engine::SpriteLibrary::Shared().Set("test_title_en", small);
    engine::SpriteLibrary::Shared().Set("test_title_ru", wide);
    GameObject* o = world->CreateObject("Title", &canvas->GameObject()->Transform());
    auto* image = o->AddComponent<engine::ui::Image>();
    auto* picture = o->AddComponent<LanguageUI>();
    // The names stand in the order of the language ids, so 0 takes the first and 2 the third.
    picture->SetSprites({"test_title_en", "test_title_vi", "test_title_ru", "", ""});
    Localization::Get()->ChangeLanguage(0);
    EXPECT_EQ(image->Sprite(), "test_title_en");
    // The rectangle takes the pixel size of the sprite, and does so again at the next change.
    EXPECT_EQ(engine::ui::RectTransform::Of(o)->SizeDelta(), glm::vec2(40, 20));
    Localization::Get()->ChangeLanguage(2);
    EXPECT_EQ(image->Sprite(), "test_title_ru");
    EXPECT_EQ(engine::ui::RectTransform::Of(o)->SizeDelta(), glm::vec2(120, 30));
    // The library is shared by the whole process, so the test pictures are taken out again. The
    // checks above do not return early, so these lines are reached.
    engine::SpriteLibrary::Shared().Remove("test_title_en");
    engine::SpriteLibrary::Shared().Remove("test_title_ru");
}

TEST_F(LocalizationTest, ASizedLabelTakesItsNewLengthInTheNextFrame) {
    Start();
    Localization::Get()->ChangeLanguage(0);
    Language* label = Label(TextId::SETTINGS);
    GameObject* o = label->GameObject();
    // The fitter sets the width from the text's preferred size when a frame is run, not when the
    // text changes, so the width is read after a Step.
    o->AddComponent<engine::ui::ContentSizeFitter>()->horizontalFit =
        engine::ui::FitMode::PreferredSize;
    world->Step(1.0 / 60.0);
    const float english = engine::ui::RectTransform::Of(o)->Size().x;
    // A width of 0 would make the comparison below pass for any box wider than nothing.
    ASSERT_GT(english, 0.0f);
    Localization::Get()->ChangeLanguage(static_cast<int>(Configs::TYPE_COUNTRY::BRAZIL));
    world->Step(1.0 / 60.0);
    EXPECT_EQ(Shown(label), "Configurações");
    // Asks for clear growth and not a rounding difference: a box of 100 in English has to end
    // above 130.
    EXPECT_GT(engine::ui::RectTransform::Of(o)->Size().x, english * 1.3f)
        << "the box follows the longer text within one frame";
}

// --- the shipped table -----------------------------------------------------------------------

TEST_F(LocalizationTest, TheShippedTableHasEveryTextInEveryLanguage) {
    Localization* loc = Start();
    ASSERT_TRUE(loc->TableLoaded());
    EXPECT_TRUE(errors.empty());
    const auto& data = loc->Table().languageData;
    EXPECT_EQ(static_cast<int>(data.size()), TextId::COUNT) << "text_id.h lists every entry";
    for (size_t id = 0; id < data.size(); ++id) {
        // Position and id have to agree; ParseTable refuses a table where they do not.
        EXPECT_EQ(data[id].textId, static_cast<int>(id));
        for (int lang = 0; lang < Localization::LANGUAGE_COUNT; ++lang) {
            const std::string& s = data[id].stringData[lang];
            EXPECT_FALSE(s.empty()) << "id " << id << " language " << lang;
            // Position 0 means that the first character is not a space. Add-ons bring their own
            // space, so one in the table would show up doubled.
            EXPECT_EQ(s.find_first_not_of(" "), 0u) << "id " << id << " starts with a space";
            EXPECT_EQ(s.back() == ' ', false) << "id " << id << " ends with a space";
        }
    }
    // The four ids the code asks for by number are the toasts the game shows.
    UserData::SetLanguageId(0);
    EXPECT_EQ(loc->GetStr(63), "The VIP slot is already taken!");
    EXPECT_EQ(loc->GetStr(64), "Not yet! Play more levels to spin.");
    EXPECT_EQ(loc->GetStr(69), "No video right now. Try again later!");
    EXPECT_EQ(loc->GetStr(91), "Still no connection. Try again!");
    // The picker's names read the same in every language.
    for (int lang = 0; lang < Localization::LANGUAGE_COUNT; ++lang) {
        UserData::SetLanguageId(lang);
        EXPECT_EQ(loc->GetStr(TextId::NAME_VIETNAMESE), "Tiếng Việt");
        EXPECT_EQ(loc->GetStr(TextId::NAME_RUSSIAN), "Русский");
    }
}

// --- a broken table --------------------------------------------------------------------------

TEST_F(LocalizationTest, ParseTableNamesTheFaultyEntry) {
    const std::string five = R"(["a","b","c","d","e"])";
    // The strings are pasted in as raw JSON, so a case can pass a list that is too short or holds
    // a number.
    auto entry = [&](int id, const std::string& strings) {
        return "{\"textId\":" + std::to_string(id) + ",\"stringData\":" + strings + "}";
    };
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    // Entries and strings count from 0. Ids 0, 1, 3 put id 3 at position 2, hence "entry 2 has
    // textId 3 where 2 belongs". Four strings fill places 0 to 3, so place 4, Brazilian
    // Portuguese, is the one reported.
    const Case cases[] = {
        {"not JSON", "{\"languageData\": [", "not valid JSON"},
        {"no list", "{\"entries\": []}", "no \"languageData\" list"},
        {"a gap",
         "{\"languageData\":[" + entry(0, five) + "," + entry(1, five) + "," + entry(3, five) +
             "]}",
         "entry 2 has textId 3 where 2 belongs"},
        {"no id", "{\"languageData\":[{\"stringData\":" + five + "}]}",
         "entry 0 has no integer textId"},
        {"a missing language",
         "{\"languageData\":[" + entry(0, five) + "," + entry(1, R"(["a","b","c","d"])") + "]}",
         "entry 1 (textId 1) has no Brazilian Portuguese text (stringData[4])"},
        {"a number for a text", "{\"languageData\":[" + entry(0, R"(["a","b",3,"d","e"])") + "]}",
         "entry 0 (textId 0) has no Russian text (stringData[2])"},
        {"no strings", "{\"languageData\":[{\"textId\":0}]}",
         "entry 0 (textId 0) has no stringData list"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Localization::ParseTable(c.text, &error)) << c.what;
        // Looks for a part of the message, so words around it may change without breaking the
        // test.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": got " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": one line";
    }
    std::string error;
    auto table = Localization::ParseTable(
        "{\"languageData\":[" + entry(0, five) + "," + entry(1, five) + "]}", &error);
    // Two entries are enough for the parser. That the table covers all of TextId is checked on the
    // shipped one, not here.
    ASSERT_TRUE(table);
    EXPECT_EQ(table->languageData.size(), 2u);
}

// Runs the same launches over a content root of its own that starts without a table, so each test
// decides what Start finds there.
class LocalizationFileTest : public LocalizationTest {
  protected:
    // The old root is remembered before it is replaced, and the new one is set before the base
    // fixture builds the world. The process id in the name keeps test processes running side by
    // side out of each other's directory.
    void SetUp() override {
        previous = engine::Resources::ContentRoot();
        root = std::filesystem::temp_directory_path() /
               ("tollberry_texts_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        engine::Resources::SetContentRoot(root);
        LocalizationTest::SetUp();
    }
    // The reverse order: the world goes while the root still exists, then the old root returns,
    // and the directory is deleted when nothing points to it any more.
    void TearDown() override {
        LocalizationTest::TearDown();
        engine::Resources::SetContentRoot(previous);
        std::filesystem::remove_all(root);
    }
    // Opening the stream empties the old file, and the temporary closes at the end of the
    // statement, so the whole text is on disk before the next line runs.
    void Write(const std::string& text) { std::ofstream(root / "localization.json") << text; }

    std::filesystem::path root, previous;
};

TEST_F(LocalizationFileTest, ABrokenTableIsRefusedInOneLineAndTheGameGoesOn) {
    // A valid entry 0, so that the fault in the cases below lies in entry 1.
    const std::string good =
        R"({"textId":0,"stringData":["Level","Màn","Уровень","Nivel","Fase"]})";
    struct Case {
        const char* what;
        std::string text;
        const char* named;
    };
    // In the gap, id 2 stands at position 1. In the last case two strings fill places 0 and 1, so
    // Russian at place 2 is the first one missing and the one named.
    const Case cases[] = {
        {"not JSON", "this is not a table", "not valid JSON"},
        {"a gap",
         "{\"languageData\":[" + good + R"(,{"textId":2,"stringData":["a","b","c","d","e"]}]})",
         "entry 1 has textId 2"},
        {"a missing language",
         "{\"languageData\":[" + good + R"(,{"textId":1,"stringData":["Play","Chơi"]}]})",
         "entry 1 (textId 1) has no Russian text"},
    };
    for (const Case& c : cases) {
        Write(c.text);
        errors.clear();
        NewRun();
        int heard = 0;
        // Added after NewRun, which clears the listeners, and before Start, which announces.
        EventManager::OnUpdateLanguage.Add(this, 1, [&] { ++heard; });
        Localization* loc = Start();
        // ASSERT, because the next lines read errors[0].
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_NE(errors[0].find("localization"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
        EXPECT_FALSE(loc->TableLoaded());
        // The game goes on: the language is still chosen and announced, labels show markers.
        EXPECT_EQ(heard, 1) << c.what;
        EXPECT_EQ(UserData::CurrentLanguage(), 1);
        Language* label = Label(TextId::PLAY);
        // Without a table a text is shown as "#" and its id. PLAY is 1, so the label reads "#1",
        // and the change of language below leaves it so.
        EXPECT_EQ(Shown(label), "#1") << c.what;
        loc->ChangeLanguage(2);
        EXPECT_EQ(Shown(label), "#1");
        EXPECT_EQ(errors.size(), 1u) << "reading a text logs nothing more";
        world->Step(1.0 / 60.0);
    }
}

TEST_F(LocalizationFileTest, AMissingTableIsOneLineToo) {
    // Nothing was written, so the content root is an empty directory.
    Localization* loc = Start();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(loc->TableLoaded());
    EXPECT_EQ(loc->GetStr(TextId::LEVEL), "#0");
}

TEST_F(LocalizationFileTest, AFixedTableLoadsOnReload) {
    Write("{");
    Localization* loc = Start();
    ASSERT_FALSE(loc->TableLoaded());
    Write(
        R"({"languageData":[{"textId":0,"stringData":["Level","Màn","Уровень","Nivel","Fase"]}]})");
    // Reads the file again into the same object; no new launch is needed.
    EXPECT_TRUE(loc->LoadTable());
    // Language 3 is Spanish, the fourth string of the entry.
    UserData::SetLanguageId(3);
    EXPECT_EQ(loc->GetStr(0), "Nivel");
    EXPECT_EQ(loc->GetStr(1), "");
}

}  // namespace
