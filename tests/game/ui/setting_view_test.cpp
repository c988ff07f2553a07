// The settings view as the player meets it: opened through the interface manager, its toggles
// flipping the settings, the language row and its picker, the body's slider and list moving
// together, and home and replay shown (and working) in the gameplay scene only.
#include "game/ui/setting_view.h"

#include "engine/core/time.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/board/game_controller.h"
#include "game/core/event_manager.h"
#include "game/core/ui_scaler.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"
#include "game/ui/btn_localize.h"
#include "game/ui/setting_button.h"
#include "game/ui/sfx_manager.h"
#include "support/board_harness.h"
#include "support/event_log.h"
#include "ui_fixture_game.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using ui_game_test::InterfaceFixture;

// Adds a recording vibrator and a sound manager to the interface fixture, so a press can be judged
// by the setting it changes, the sound it plays and the buzz it causes.
class SettingViewTest : public InterfaceFixture {
  protected:
    void SetUp() override {
        // The base comes first because it sets up the world in which the sound manager is created
        // below.
        InterfaceFixture::SetUp();
        Utils::SetVibrator([this](int ms) {
            vibrations.push_back(ms);
            return true;
        });
        sfx = world->CreateObject("SFXManager")->AddComponent<SFXManager>();
    }
    void TearDown() override {
        // The lambda points into this fixture, so it is taken out of the global slot before the
        // rest is torn down.
        Utils::SetVibrator(nullptr);
        InterfaceFixture::TearDown();
    }
    // Opens the view and lets its pop-in finish.
    SettingView* Open() {
        // ShowSetting goes through the registered template, so the cast gives null if some other
        // kind of view stands under the path. Callers that must be sure check the result.
        ui->ShowSetting();
        auto* view = dynamic_cast<SettingView*>(ui->SettingView());
        // Longer than the 0.4 s pop-in, during which presses are ignored. It works although the
        // view stops the game, because the animation runs on real time.
        Seconds(0.5);
        return view;
    }
    // Clicks the button component directly, without a pointer. The function returns void because
    // ASSERT needs that, and a failed ASSERT leaves only this function, so the calling test
    // carries on.
    static void Press(SettingView* view, const std::string& name) {
        engine::GameObject* button = view->ButtonObject(name);
        ASSERT_NE(button, nullptr) << name;
        button->GetComponent<engine::ui::Button>()->Click();
    }
    int Sounds(Configs::SOUND_INDEX index) const {
        return sfx->PlayCounts()[static_cast<int>(index)];
    }

    SFXManager* sfx = nullptr;
    std::vector<int> vibrations;
};

// Each named row lies within the body's list, so it is either in view or a scroll away; a row
// past the list's end is cut off where no scroll reaches it.
void ExpectRowsWithinTheList(SettingView* view, const std::vector<std::string>& names) {
    engine::ui::RectTransform* list = view->Scroll()->Content();
    ASSERT_NE(list, nullptr);
    const engine::ui::UiRect within = list->ScreenRect();
    for (const std::string& name : names) {
        engine::GameObject* row = view->ButtonObject(name);
        ASSERT_NE(row, nullptr) << name;
        const engine::ui::UiRect at = row->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        EXPECT_TRUE(within.Contains(at.min + glm::vec2(0.5f)) &&
                    within.Contains(at.max - glm::vec2(0.5f)))
            << name << " row from y " << at.min.y << " to " << at.max.y
            << ", outside the list from y " << within.min.y << " to " << within.max.y;
    }
}

const std::vector<std::string> kRows = {"Music",        "Sound",    "Vibrate",
                                        "ColorSymbols", "Language", "Privacy"};

}  // namespace

TEST_F(SettingViewTest, OpensOnTheOverlayShowingEverySettingAndNoHomeOrReplay) {
    UserData::SetIsSound(false);
    SettingView* view = Open();
    ASSERT_NE(view, nullptr) << "the real view is registered as Popups/SettingView";
    EXPECT_EQ(view->Transform().Parent(), ui->LayerTransform(UIManager::Layer::Overlay));
    EXPECT_TRUE(view->IsPause());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0);
    const auto buttons = view->Buttons();
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_EQ(buttons[0]->State(), Configs::SETTING_BUTTON::MUSIC);
    EXPECT_EQ(buttons[1]->State(), Configs::SETTING_BUTTON::SOUND);
    EXPECT_EQ(buttons[2]->State(), Configs::SETTING_BUTTON::VIBRATE);
    EXPECT_EQ(buttons[3]->State(), Configs::SETTING_BUTTON::COLOR_SYMBOLS);
    EXPECT_TRUE(buttons[0]->ShowsOn());
    EXPECT_FALSE(buttons[1]->ShowsOn());
    EXPECT_TRUE(buttons[2]->ShowsOn());
    // Colour symbols are off until the player asks for them.
    EXPECT_FALSE(buttons[3]->ShowsOn());
    // Not the gameplay scene: no home or replay.
    EXPECT_FALSE(view->FrameReplay()->ActiveSelf());
    EXPECT_FALSE(view->Picker()->GameObject()->ActiveSelf());
    EXPECT_EQ(view->TxtLanguage()->GetText(), "English");
    ExpectRowsWithinTheList(view, kRows);

    Press(view, "Close");
    Seconds(0.4);
    EXPECT_FALSE(view->GameObject()->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
}

TEST_F(SettingViewTest, TogglesFlipTheirSettingsAndIgnorePressesWhileTheViewAnimates) {
    ui->ShowSetting();
    auto* view = dynamic_cast<SettingView*>(ui->SettingView());
    ASSERT_NE(view, nullptr);
    Frame();
    Press(view, "Music");  // still popping in
    EXPECT_TRUE(UserData::IsMusic());
    Seconds(0.5);
    Press(view, "Music");
    EXPECT_FALSE(UserData::IsMusic());
    EXPECT_FALSE(view->Buttons()[0]->ShowsOn());
    Press(view, "Sound");
    EXPECT_FALSE(UserData::IsSound());
    vibrations.clear();
    Press(view, "Vibrate");
    EXPECT_FALSE(UserData::IsVibrate());
    EXPECT_EQ(vibrations, (std::vector<int>{50}));
    // The symbols switch says so to the board at once.
    int announced = 0;
    struct Counter {
        int* n;
        void Count() { ++*n; }
    } counter{&announced};
    EventManager::OnColorSymbolsChanged.Add(&counter, &Counter::Count);
    Press(view, "ColorSymbols");
    EXPECT_TRUE(UserData::IsColorSymbols());
    EXPECT_TRUE(view->Buttons()[3]->ShowsOn());
    EXPECT_EQ(announced, 1);
    Press(view, "ColorSymbols");
    EXPECT_FALSE(UserData::IsColorSymbols());
    EXPECT_EQ(announced, 2);
    EventManager::OnColorSymbolsChanged.Remove(&counter, &Counter::Count);
    // Reopened, the view shows what is stored.
    Press(view, "Close");
    Seconds(0.4);
    view = Open();
    for (SettingButton* b : view->Buttons())
        EXPECT_FALSE(b->ShowsOn()) << static_cast<int>(b->State());
}

TEST_F(SettingViewTest, LanguageRowOpensThePickerAndAChoiceRenamesIt) {
    SettingView* view = Open();
    // Counts are compared with a starting value, so sounds played earlier do not matter.
    const int clicks = Sounds(Configs::SOUND_INDEX::BUTTON_UI);
    Press(view, "Language");
    EXPECT_EQ(Sounds(Configs::SOUND_INDEX::BUTTON_UI), clicks + 1);
    ViewLanguage* picker = view->Picker();
    ASSERT_TRUE(picker->GameObject()->ActiveSelf());
    ASSERT_EQ(picker->Buttons().size(), 5u);
    EXPECT_TRUE(picker->Buttons()[0]->IsTickShown());
    // Calls the choice's handler directly. That one call has to store the language, hide the
    // picker and rename the row, all without a frame in between.
    picker->Buttons()[1]->OnclickLocalize();
    EXPECT_FALSE(picker->GameObject()->ActiveSelf());
    EXPECT_EQ(UserData::LanguageId(), 1);
    EXPECT_EQ(view->TxtLanguage()->GetText(), "Tiếng Việt");
    // Closing and reopening hides the picker and keeps the name.
    Press(view, "Language");
    // The view is closed here with the picker still open, which is the case that could leave it
    // showing on the next opening.
    Press(view, "Close");
    Seconds(0.4);
    view = Open();
    EXPECT_FALSE(view->Picker()->GameObject()->ActiveSelf());
    EXPECT_EQ(view->TxtLanguage()->GetText(), "Tiếng Việt");
}

TEST_F(SettingViewTest, SliderAndListMoveTogetherWhenTheBodyDoesNotFit) {
    // A tall screen has room for the whole body: nothing to scroll, no slider.
    SettingView* view = Open();
    EXPECT_FALSE(view->GetSlider()->GameObject()->ActiveSelf());
    Press(view, "Close");
    Seconds(0.4);

    // A wide, short window leaves less room than the body needs when the interface keeps the
    // design width across it. Its scaler would turn it to the design height there (the body then
    // fits on every screen), so the interface is held at the width match it had.
    engine::GameObject* root = world->Find("Interface");
    ASSERT_NE(root, nullptr);
    root->GetComponent<UIScaler>()->SetEnabled(false);
    world->SetScreenSize(1280, 720);
    Frame();
    view = Open();
    engine::ui::Slider* slider = view->GetSlider();
    engine::ui::ScrollRect* scroll = view->Scroll();
    ASSERT_TRUE(slider->GameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f) << "opens at the top";
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    slider->SetValue(0.4f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.6f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    Frame();
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
}

// The gameplay scene ("Main"): the board with its managers and the interface over it.
class SettingViewGameplayTest : public ::testing::Test {
  protected:
    // Starts level 1 with two cars, opens the settings over it and waits out the pop-in, so every
    // test begins with a view that takes presses. The pointers are checked fatally because the
    // tests use them unchecked.
    void SetUp() override {
        ASSERT_TRUE(board.Play(
            1, BoardHarness::Lot({BoardHarness::Car(0, 0, 4), BoardHarness::Car(1, 2, 4)})));
        UIManager* manager = UIManager::Instance();
        ASSERT_NE(manager, nullptr);
        manager->ShowSetting();
        view = dynamic_cast<SettingView*>(manager->SettingView());
        ASSERT_NE(view, nullptr);
        board->StepSeconds(0.5);
        sfx = SFXManager::Instance();
        ASSERT_NE(sfx, nullptr);
        // Events are held back until the services are ready; only then are they in the log.
        ASSERT_TRUE(EventLog::WaitUntilReady(board.Session()));
        // Drops what starting the level has logged, so the tests read only the events they cause.
        events.Skip();
    }
    int Sounds(Configs::SOUND_INDEX index) const {
        return sfx->PlayCounts()[static_cast<int>(index)];
    }
    BoardHarness board;
    EventLog events;
    SettingView* view = nullptr;
    SFXManager* sfx = nullptr;
};

// The body holds every row down to Home and Replay: on a phone screen all of it shows at once.
TEST_F(SettingViewGameplayTest, TheBodyHoldsEveryRowDownToHomeAndReplay) {
    ASSERT_TRUE(view->FrameReplay()->ActiveSelf());
    auto* frame = engine::ui::RectTransform::Of(view->FrameReplay());
    const float frameBottom = -frame->AnchoredPosition().y + frame->Size().y * 0.5f;
    EXPECT_LE(frameBottom, view->Scroll()->Content()->Size().y + 0.5f);
    EXPECT_FALSE(view->GetSlider()->GameObject()->ActiveSelf()) << "nothing to scroll";
}

TEST_F(SettingViewGameplayTest, ReplayClosesThenRestartsTheLevelWithItsSound) {
    EXPECT_TRUE(view->FrameReplay()->ActiveSelf());
    std::vector<std::string> rows = kRows;
    rows.insert(rows.end(), {"Home", "Replay"});
    ExpectRowsWithinTheList(view, rows);
    const int spawns = Sounds(Configs::SOUND_INDEX::SPAWN_CAR);
    view->ButtonObject("Replay")->GetComponent<engine::ui::Button>()->Click();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
    EXPECT_EQ(Sounds(Configs::SOUND_INDEX::SPAWN_CAR), spawns) << "only once the view is closed";
    board->StepSeconds(0.4);
    EXPECT_FALSE(view->GameObject()->ActiveSelf());
    EXPECT_EQ(Sounds(Configs::SOUND_INDEX::SPAWN_CAR), spawns + 1);
    // The replay is reported, then the level starts again (the start event of the first start
    // may still be on its way in front of them).
    // Events sent before the analytics service is up wait in its queue, and it comes up on
    // its own thread in real time.
    std::vector<std::string> sent;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto done = [&] {
        auto r = std::find(sent.begin(), sent.end(), "analytics:Replay_level_1");
        return r != sent.end() && std::find(r, sent.end(), "analytics:start_level_1") != sent.end();
    };
    while (!done() && std::chrono::steady_clock::now() < until) {
        const auto more = events.Next();
        sent.insert(sent.end(), more.begin(), more.end());
        board->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto replay = std::find(sent.begin(), sent.end(), "analytics:Replay_level_1");
    ASSERT_NE(replay, sent.end());
    EXPECT_NE(std::find(replay, sent.end(), "analytics:start_level_1"), sent.end())
        << "the level started again";
}

TEST(SettingViewReplayEventTest, OnlyLevelsUpToTwentyReportTheirReplay) {
    const struct {
        int level;
        bool reported;
    } cases[] = {{20, true}, {21, false}, {150, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        BoardHarness board;
        ASSERT_TRUE(board.Play(
            c.level, BoardHarness::Lot({BoardHarness::Car(0, 0, 4), BoardHarness::Car(1, 2, 4)})));
        ASSERT_TRUE(EventLog::WaitUntilReady(board.Session()));
        UIManager::Instance()->ShowSetting();
        auto* view = dynamic_cast<SettingView*>(UIManager::Instance()->SettingView());
        ASSERT_NE(view, nullptr);
        board->StepSeconds(0.5);
        EventLog events;
        events.Skip();
        view->ButtonObject("Replay")->GetComponent<engine::ui::Button>()->Click();
        // The level starts again whether or not the replay was reported.
        board->StepSeconds(0.4);
        ASSERT_TRUE(board->WaitUntilReady());
        const auto sent = events.Next();
        const std::string replay = "analytics:Replay_level_" + std::to_string(c.level);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), replay), c.reported ? 1 : 0)
            << ::testing::PrintToString(sent);
        for (const std::string& line : sent) {
            if (!c.reported) {
                EXPECT_EQ(line.find("Replay_level_"), std::string::npos) << line;
            }
        }
        if (c.level <= 100) {
            EXPECT_NE(std::find(sent.begin(), sent.end(),
                                "analytics:start_level_" + std::to_string(c.level)),
                      sent.end());
        }
    }
}

TEST_F(SettingViewGameplayTest, HomeClosesThenGoesToTheHomeScene) {
    engine::SceneManager& scenes = board->World().Scenes();
    scenes.Register(static_cast<int>(Configs::SCENE_INDEX::HOME), "Home", [](engine::Scene&) {});
    view->ButtonObject("Home")->GetComponent<engine::ui::Button>()->Click();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
    // The view closes, then the loading screen comes up and the home scene loads behind it.
    board->StepSeconds(1.0);
    ASSERT_NE(board->World().ActiveScene(), nullptr);
    EXPECT_EQ(board->World().ActiveScene()->Name(), "Home");
}
