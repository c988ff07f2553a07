// The language picker: one button per language in id order, the one in use ticked; a choice
// closes the picker, lets the settings view show the new name, moves the tick and refreshes
// every open label at once.
#include "game/ui/view_language.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/core/event_manager.h"
#include "game/core/user_data.h"
#include "game/ui/btn_localize.h"
#include "game/ui/language.h"
#include "game/ui/localization.h"
#include "game/ui/text_id.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::PreferenceStore;

// Stands in for the settings view: records what the picker asked, in order, with the language
// stored at that moment.
struct FakeSettings : LanguagePickerHost {
    std::vector<std::string> calls;
    ViewLanguage* picker = nullptr;
    // The call is logged before the picker is touched, and the fake then does the showing or
    // hiding itself, so a test can also call it to open the picker again.
    void ShowViewLanguage(bool isShow) override {
        calls.push_back(isShow ? "show" : "hide");
        if (picker)
            picker->GameObject()->SetActive(isShow);
    }
    // Reading the id at the moment of the call puts the order into the log: "name 2" means the new
    // id was already stored when the picker asked for the name.
    void SetTextLocalize() override {
        calls.push_back("name " + std::to_string(UserData::LanguageId()));
    }
};

class ViewLanguageTest : public ::testing::Test {
  protected:
    // The empty store and the language source have to be in place before Localization::Ensure(),
    // which makes the first-run choice: "Vietnamese" with nothing stored gives id 1, the language
    // each test starts from.
    void SetUp() override {
        PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory());
        EventManager::ClearAllForTests();
        Localization::SetSystemLanguageSource([] { return "Vietnamese"; });
        world = std::make_unique<engine::World>();
        world->SetScreenSize(720, 1280);
        canvas = world->CreateObject("Canvas")->AddComponent<engine::ui::Canvas>();
        Localization::Ensure();
    }
    // The world goes first, so its objects are destroyed while the store and the language source
    // they were built on are still set.
    void TearDown() override {
        world.reset();
        Localization::SetSystemLanguageSource(nullptr);
        EventManager::ClearAllForTests();
        PreferenceStore::SetCurrent(nullptr);
    }
    // The host may be null. The fake is pointed at the new view either way, but without a host the
    // picker has no way to call it.
    ViewLanguage* Picker(LanguagePickerHost* host) {
        ViewLanguage* view = ViewLanguage::Build(canvas->Rect(), host);
        settings.picker = view;
        return view;
    }
    // One flag per button in list order, so the position of a true is the id of a ticked language.
    static std::vector<bool> Ticks(ViewLanguage* view) {
        std::vector<bool> out;
        for (const auto& b : view->Buttons())
            out.push_back(b->IsTickShown());
        return out;
    }
    // Clicks the real Button component, so the picker's own wiring is tested too. The language id
    // is used directly as an index, which holds only while the buttons stay in id order.
    static void Choose(ViewLanguage* view, int language) {
        view->Buttons()[language]->GameObject()->GetComponent<engine::ui::Button>()->Click();
    }
    // A label outside the picker, standing for any other open text. The Text is added before the
    // Language that writes to it, so it is there when SetTextId() runs.
    Language* Label(int textId) {
        GameObject* o = world->CreateObject("Label", &canvas->GameObject()->Transform());
        o->AddComponent<engine::ui::Text>();
        auto* label = o->AddComponent<Language>();
        label->SetTextId(textId);
        return label;
    }

    std::unique_ptr<engine::World> world;
    engine::ui::Canvas* canvas = nullptr;
    FakeSettings settings;
};

TEST_F(ViewLanguageTest, TheListHasEveryLanguageInIdOrderWithTheOneInUseTicked) {
    ASSERT_EQ(UserData::LanguageId(), 1) << "the first run chose Vietnamese";
    ViewLanguage* view = Picker(&settings);
    ASSERT_EQ(view->Buttons().size(), 5u);
    const char* names[] = {"English", "Tiếng Việt", "Русский", "Español", "Português"};
    for (int i = 0; i < 5; ++i) {
        BtnLocalize* btn = view->Buttons()[i].Get();
        EXPECT_EQ(static_cast<int>(btn->TypeCountry()), i);
        auto* label = btn->GameObject()->GetComponentInChildren<Language>();
        ASSERT_NE(label, nullptr);
        // Each row is written in its own language whatever is in use: with id 1 stored, row 0
        // still reads "English" and not its Vietnamese name.
        EXPECT_EQ(label->TextElement()->GetText(), names[i]);
    }
    EXPECT_EQ(Ticks(view), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(view->Target(), view->Buttons()[1].Get());
}

TEST_F(ViewLanguageTest, ChoosingALanguageClosesThePickerMovesTheTickAndRefreshesLabels) {
    Language* level = Label(TextId::LEVEL);
    // The add-on is kept apart from the translated word and put after it again on each refresh, so
    // "Màn 3" becomes "Уровень 3" without being set a second time.
    level->SetAddOnValue(" 3");
    ASSERT_EQ(level->TextElement()->GetText(), "Màn 3");
    ViewLanguage* view = Picker(&settings);
    int heard = 0;
    EventManager::OnUpdateLanguage.Add(this, 0, [&] { ++heard; });

    Choose(view, static_cast<int>(Configs::TYPE_COUNTRY::RUSIA));
    EXPECT_EQ(UserData::LanguageId(), 2);
    // Comparing the whole list checks order and number at once: one hide, then one name refresh,
    // with id 2 already stored.
    EXPECT_EQ(settings.calls, (std::vector<std::string>{"hide", "name 2"}));
    EXPECT_FALSE(view->GameObject()->ActiveSelf());
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(level->TextElement()->GetText(), "Уровень 3");
    EXPECT_EQ(Ticks(view), (std::vector<bool>{false, false, true, false, false}));

    // Opened again (the settings view's language button): the picker's own title follows too.
    settings.ShowViewLanguage(true);
    view->SetData();
    // The search returns the first Language under the view, so this relies on the title coming
    // ahead of the rows.
    auto* title = view->GameObject()->GetComponentInChildren<Language>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->TextElement()->GetText(), "Выбери язык");
    EXPECT_EQ(Ticks(view), (std::vector<bool>{false, false, true, false, false}));
}

// Here the button losing the tick and the one gaining it are the same, so clearing the old tick
// after setting the new one would leave none.
TEST_F(ViewLanguageTest, ChoosingTheTickedLanguageKeepsItsTick) {
    ViewLanguage* view = Picker(&settings);
    Choose(view, 1);
    EXPECT_EQ(UserData::LanguageId(), 1);
    EXPECT_EQ(Ticks(view), (std::vector<bool>{false, true, false, false, false}));
}

TEST_F(ViewLanguageTest, WithoutASettingsViewThePickerHidesItself) {
    ViewLanguage* view = Picker(nullptr);
    Choose(view, static_cast<int>(Configs::TYPE_COUNTRY::SPANISH));
    EXPECT_EQ(UserData::LanguageId(), 3);
    EXPECT_FALSE(view->GameObject()->ActiveSelf());
    EXPECT_EQ(Ticks(view), (std::vector<bool>{false, false, false, true, false}));
}

TEST_F(ViewLanguageTest, RefillingAfterAChangeElsewhereLeavesOneTick) {
    ViewLanguage* view = Picker(&settings);
    // This change does not come from a click on a row, so SetData() has to take the tick off row 1
    // as well as put it on row 4.
    Localization::Get()->ChangeLanguage(4);
    view->SetData();
    EXPECT_EQ(Ticks(view), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(view->Target(), view->Buttons()[4].Get());
}

TEST_F(ViewLanguageTest, AStoredIdNoLanguageHasIsRepairedToEnglishOnceForEveryReader) {
    std::vector<std::string> warnings;
    const int listener =
        engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
            // Other levels are left out, so ordinary log lines cannot upset the count of one
            // below.
            if (level == engine::LogLevel::Warn)
                warnings.push_back(line);
        });
    Language* label = Label(TextId::YOUR_COUNTRY);
    Localization::Get()->ChangeLanguage(0);
    const std::string english = label->TextElement()->GetText();
    // The first id past the end, one far beyond it, a negative one and the largest int.
    for (int stored : {5, 99, -1, 2147483647}) {
        SCOPED_TRACE(stored);
        warnings.clear();
        // Written straight to the store under its key, so the bad id is really there when the
        // event makes the readers look.
        PreferenceStore::Current().SetInt("languageId", stored);
        // The texts, the settings row (which reads the stored id) and the picker's tick.
        EventManager::EmitEvent(EVENT_TYPE::UPDATE_LANGUAGE);
        EXPECT_EQ(label->TextElement()->GetText(), english);
        EXPECT_EQ(UserData::LanguageId(), 0);
        ViewLanguage* view = Picker(&settings);
        EXPECT_EQ(Ticks(view), (std::vector<bool>{true, false, false, false, false}));
        // Put right in the store, with one line naming the key and what it was.
        EXPECT_EQ(PreferenceStore::Current().GetInt("languageId"), 0);
        // The label, LanguageId() and the new picker all depend on the id in this pass, so a
        // single warning shows that the first read repaired it and the later ones found 0.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("\"languageId\" was " + std::to_string(stored)),
                  std::string::npos)
            << warnings[0];
        view->GameObject()->Destroy();
    }
    engine::Log::RemoveListener(listener);
}

TEST_F(ViewLanguageTest, EveryTextOfThePickerFitsItsBoxInEveryLanguage) {
    canvas->SetReferenceResolution({720, 1280});
    ViewLanguage* view = Picker(&settings);
    for (int lang = 0; lang < Localization::LANGUAGE_COUNT; ++lang) {
        Localization::Get()->ChangeLanguage(lang);
        // A frame passes after each change, so the boxes are measured with the new texts laid out.
        world->Step(1.0 / 60.0);
        for (Language* label : view->GameObject()->GetComponentsInChildren<Language>()) {
            engine::ui::Text* text = label->TextElement();
            EXPECT_TRUE(text->CheckFit().fits) << "language " << lang << ": " << text->GetText();
        }
    }
}

}  // namespace
