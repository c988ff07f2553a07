// The settings toggles: each shows its setting, flips it, applies it at once and answers with
// the button sound (and the vibration toggle with its own buzz).
#include "game/ui/setting_button.h"

#include "engine/audio/audio_device.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/image.h"
#include "game/core/event_manager.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"
#include "game/ui/sfx_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using engine::PreferenceStore;
using Setting = Configs::SETTING_BUTTON;

namespace {

// Runs the buttons against a real SFXManager, an empty in-memory store and a recording vibrator,
// so a click can be followed from the stored setting to the sound, the music and the buzz. The
// store, the events and the vibrator are global and are set before the world exists.
class SettingButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory());
        EventManager::ClearAllForTests();
        // The vibrator is global and this lambda holds the fixture's address, so TearDown must
        // remove it before the fixture goes away.
        Utils::SetVibrator([this](int ms) {
            vibrations.push_back(ms);
            return true;
        });
        world = std::make_unique<engine::World>();
        sfx = world->CreateObject("SFXManager")->AddComponent<SFXManager>();
        // At 60 frames a second 70 frames are about 1.17 s, which covers the fade-out and fade-in
        // that the manager plays at its start.
        world->RunFrames(70);  // the music has faded in
    }
    // The world goes first, so the manager is destroyed while the store and the event list it uses
    // are still there.
    void TearDown() override {
        world.reset();
        Utils::SetVibrator(nullptr);
        engine::AudioDevice::SetMusic(nullptr);
        EventManager::ClearAllForTests();
        PreferenceStore::SetCurrent(nullptr);
    }
    // Plain pointers into the world, which owns the objects. They are valid until the world is
    // reset.
    struct Made {
        SettingButton* button;
        engine::ui::Image* background;
        engine::GameObject* off;
        engine::GameObject* on;
    };
    // Builds a row like the one in the settings view. Colors and sides are given in the order off,
    // on. The look is not refreshed here, so a test that checks it before any click calls
    // CheckState first.
    Made Make(Setting setting) {
        engine::GameObject* row = world->CreateObject("Row");
        auto* bg = world->CreateObject("Bg", &row->Transform())->AddComponent<engine::ui::Image>();
        engine::GameObject* off = world->CreateObject("Off", &row->Transform());
        engine::GameObject* on = world->CreateObject("On", &row->Transform());
        auto* button = row->AddComponent<SettingButton>();
        button->SetState(setting);
        button->SetLook(bg, {0x808080, 0x00FF00}, {off, on});
        return {button, bg, off, on};
    }
    int ButtonSounds() const {
        return sfx->PlayCounts()[static_cast<int>(Configs::SOUND_INDEX::BUTTON_UI)];
    }

    std::unique_ptr<engine::World> world;
    SFXManager* sfx = nullptr;
    // Durations in milliseconds, in the order they were asked for.
    std::vector<int> vibrations;
};

}  // namespace

// An empty store has every setting on, so each round starts from on. The second click brings the
// setting back and checks the other direction.
TEST_F(SettingButtonTest, ShowsItsSettingWithTheRightSideAndColor) {
    for (Setting s : {Setting::MUSIC, Setting::SOUND, Setting::VIBRATE}) {
        SCOPED_TRACE(static_cast<int>(s));
        Made m = Make(s);
        m.button->CheckState();
        EXPECT_TRUE(m.button->ShowsOn());
        EXPECT_TRUE(m.on->ActiveSelf());
        EXPECT_FALSE(m.off->ActiveSelf());
        EXPECT_EQ(m.background->Color(), glm::vec4(0, 1, 0, 1));
        m.button->OnClickBtn();
        // IsOn is asked by setting and not through this button, so it checks the stored value
        // apart from what the button shows.
        EXPECT_FALSE(SettingButton::IsOn(s));
        EXPECT_FALSE(m.button->ShowsOn());
        EXPECT_FALSE(m.on->ActiveSelf());
        EXPECT_TRUE(m.off->ActiveSelf());
        // The off color's red part is 0x80, that is 128 / 255, or about 0.502.
        EXPECT_NEAR(m.background->Color().r, 0x80 / 255.0f, 1e-6f);
        m.button->OnClickBtn();
        EXPECT_TRUE(SettingButton::IsOn(s));
        EXPECT_TRUE(m.button->ShowsOn());
    }
}

// The music follows within the click, with no frame run in between. The count of two shows that
// the music setting does not silence the button sound.
TEST_F(SettingButtonTest, MusicToggleStopsAndRestartsTheMusicAtOnce) {
    Made m = Make(Setting::MUSIC);
    ASSERT_TRUE(engine::AudioDevice::IsMusicPlaying());
    m.button->OnClickBtn();
    EXPECT_FALSE(UserData::IsMusic());
    EXPECT_FALSE(engine::AudioDevice::IsMusicPlaying());
    m.button->OnClickBtn();
    EXPECT_TRUE(engine::AudioDevice::IsMusicPlaying());
    EXPECT_EQ(ButtonSounds(), 2);
}

// The setting is flipped before the click sound is asked for, so the sound obeys the new value:
// the click that turns sound off is silent and the one that turns it on is heard.
TEST_F(SettingButtonTest, SoundToggleOffMakesItsOwnClickSilent) {
    Made m = Make(Setting::SOUND);
    m.button->OnClickBtn();
    EXPECT_FALSE(UserData::IsSound());
    EXPECT_EQ(ButtonSounds(), 0);
    // The press still vibrates: vibration is on.
    EXPECT_EQ(vibrations, (std::vector<int>{100}));
    m.button->OnClickBtn();
    EXPECT_EQ(ButtonSounds(), 1);
}

// The toggle's own buzz ignores the setting, while the click's buzz is checked against the value
// just stored. That is why turning off records one duration and turning on records two, in this
// order.
TEST_F(SettingButtonTest, VibrationToggleBuzzesItselfWhateverItsNewState) {
    Made m = Make(Setting::VIBRATE);
    // Off: the toggle's own 50 ms, and no 100 ms click buzz.
    m.button->OnClickBtn();
    EXPECT_FALSE(UserData::IsVibrate());
    EXPECT_EQ(vibrations, (std::vector<int>{50}));
    // On again: 50 ms, then the click's 100 ms.
    vibrations.clear();
    m.button->OnClickBtn();
    EXPECT_EQ(vibrations, (std::vector<int>{50, 100}));
    EXPECT_EQ(ButtonSounds(), 2);
}

// Flips all three settings in a store on disk, drops that store, opens the file again and expects
// new buttons to show off.
TEST_F(SettingButtonTest, TogglesPersistAcrossARestart) {
    // The process id in the folder name keeps test runs going on at the same time from sharing a
    // file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("tollberry_toggles_" + std::to_string(::getpid())) / "prefs.db";
    std::filesystem::remove_all(file.parent_path());
    PreferenceStore::SetCurrent(PreferenceStore::Open(file));
    for (Setting s : {Setting::MUSIC, Setting::SOUND, Setting::VIBRATE})
        Make(s).button->OnClickBtn();
    // The first store is let go before the file is opened again, so the values below come from the
    // disk and not from memory.
    PreferenceStore::SetCurrent(nullptr);
    PreferenceStore::SetCurrent(PreferenceStore::Open(file));
    for (Setting s : {Setting::MUSIC, Setting::SOUND, Setting::VIBRATE}) {
        Made m = Make(s);
        // No click has happened on this new button, so CheckState is what brings the stored value
        // into its look.
        m.button->CheckState();
        EXPECT_FALSE(m.button->ShowsOn()) << static_cast<int>(s);
    }
    PreferenceStore::SetCurrent(nullptr);
    std::filesystem::remove_all(file.parent_path());
}
