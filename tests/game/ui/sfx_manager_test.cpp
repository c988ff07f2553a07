// SFXManager on SDL's dummy audio driver: which clip each sound plays, how the sound, music and
// vibration settings gate it, delayed sounds, the music's fades, and settings kept over a
// restart.
#include "game/ui/sfx_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/score_player.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/prefs/preference_store.h"
#include "game/core/event_manager.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

using engine::AudioDevice;
using engine::PreferenceStore;
using S = Configs::SOUND_INDEX;

namespace {

// Drives a sound manager in a small world of its own and checks it from both ends: the manager's
// play counters, and what the audio device and SDL_mixer report. The preference store, event
// lists, audio device and vibrator are reached through static calls, so each test sets them up
// afresh and puts them back. A test normally builds the manager with Make, changes settings
// through UserData, advances time with Seconds and compares counts with Plays. Time moves only
// when frames are run, so delays and fades need no real waiting.
class SFXManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory());
        EventManager::ClearAllForTests();
        // SDL reads this variable when its audio starts, so it has to be set before the device is
        // opened.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(AudioDevice::Open());
        // The callback captures the fixture, so TearDown must remove it before the fixture goes
        // away.
        Utils::SetVibrator([this](int ms) {
            vibrations.push_back(ms);
            return true;
        });
    }
    void TearDown() override {
        // The world goes first, so the manager is destroyed while the device, events and
        // preferences are still there.
        world.reset();
        Utils::SetVibrator(nullptr);
        AudioDevice::SetMusic(nullptr);
        // The volume belongs to the device and not to a manager; a test that ends on a fade to 0
        // would otherwise hand silence to the next one.
        AudioDevice::SetMusicVolume(1.0f);
        AudioDevice::Close();
        unsetenv("SDL_AUDIODRIVER");
        EventManager::ClearAllForTests();
        PreferenceStore::SetCurrent(nullptr);
    }
    // The world owns the returned manager, so the pointer is good only until the next Make or
    // reset.
    SFXManager* Make() {
        world.reset();  // one world at a time
        world = std::make_unique<engine::World>();
        return world->CreateObject("SFXManager")->AddComponent<SFXManager>();
    }
    // Converts to whole frames at 60 a second, rounded to the nearest: 0.35 s is 21 frames and 0.1
    // s is 6.
    void Seconds(double s) { world->RunFrames(static_cast<int>(s * 60.0 + 0.5)); }
    int Plays(SFXManager* sfx, S index) const { return sfx->PlayCounts()[static_cast<int>(index)]; }

    std::unique_ptr<engine::World> world;
    // Lengths in milliseconds, in the order they were asked for.
    std::vector<int> vibrations;
};

}  // namespace

TEST_F(SFXManagerTest, EverySoundIndexPlaysItsOwnClip) {
    SFXManager* sfx = Make();
    // Valid indices run from 0 to 16; 17 is the first one past the end and is tried last.
    for (int i = 0; i < 17; ++i) {
        const S index = static_cast<S>(i);
        SCOPED_TRACE(i);
        ASSERT_NE(sfx->Clip(index), nullptr);
        sfx->PlaySound(index, 0.5f);
        const int channel = sfx->LastChannel();
        ASSERT_GE(channel, 0);
        EXPECT_TRUE(AudioDevice::IsEffectPlaying(channel));
        EXPECT_EQ(Mix_GetChunk(channel), sfx->Clip(index)->Chunk());
        // Passing -1 reads the channel's volume without changing it; 0.5 should come out as half
        // the mixer's maximum.
        EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
        EXPECT_EQ(Plays(sfx, index), 1);
        // Stopping each clip also keeps sounds from piling up on the mixer's channels over the
        // loop.
        sfx->StopSFXAudio();
        EXPECT_FALSE(AudioDevice::IsEffectPlaying(channel));
    }
    // Clips differ from one another: no index borrows another's sound.
    for (int a = 0; a < 17; ++a)
        for (int b = a + 1; b < 17; ++b)
            EXPECT_NE(sfx->Clip(static_cast<S>(a))->Samples(),
                      sfx->Clip(static_cast<S>(b))->Samples())
                << a << " and " << b;
    EXPECT_EQ(sfx->Clip(static_cast<S>(17)), nullptr);
    sfx->PlaySound(static_cast<S>(17));  // nothing, and no crash
}

// The clips are made one a frame after the manager wakes, not all in the frame that builds the
// scene; a sound asked for before its turn plays at once all the same.
TEST_F(SFXManagerTest, ClipsAreMadeOverTheFirstFramesAndEarlySoundsStillPlay) {
    SFXManager* sfx = Make();
    EXPECT_FALSE(sfx->AllClipsMade());
    sfx->PlaySound(S::WIN_LEVEL);
    const int channel = sfx->LastChannel();
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Mix_GetChunk(channel), sfx->Clip(S::WIN_LEVEL)->Chunk());
    world->RunFrames(1);
    EXPECT_FALSE(sfx->AllClipsMade());
    // With the frame above this makes 17, enough for 17 clips at one a frame.
    world->RunFrames(16);
    EXPECT_TRUE(sfx->AllClipsMade());
}

TEST_F(SFXManagerTest, ButtonsVibrateAndSoundAsTheSettingsSay) {
    struct Case {
        bool sound, vibrate;
        S index;
        int plays;
        std::vector<int> vibrations;
    };
    const Case cases[] = {
        {true, true, S::BUTTON_UI, 1, {100}},
        // Sound off, vibration on: the press still buzzes, nothing is heard.
        {false, true, S::BUTTON_UI, 0, {100}},
        {true, false, S::BUTTON_UI, 1, {}},
        // Only the button sound carries the click vibration.
        {true, true, S::UPDATE_COIN, 1, {}},
        {false, false, S::CAR_IMPACT, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.index));
        // A new manager starts its counts at 0, but the preferences carry over between cases, so
        // both settings are written every time.
        SFXManager* sfx = Make();
        vibrations.clear();
        UserData::SetIsSound(c.sound);
        UserData::SetIsVibrate(c.vibrate);
        // This count belongs to the device and runs on across the cases, so only the difference is
        // compared.
        const int64_t started = AudioDevice::EffectsStarted();
        sfx->PlaySound(c.index);
        EXPECT_EQ(Plays(sfx, c.index), c.plays);
        EXPECT_EQ(AudioDevice::EffectsStarted() - started, c.plays);
        EXPECT_EQ(vibrations, c.vibrations);
    }
}

TEST_F(SFXManagerTest, DelayedSoundsFollowTheSettingAtTheTimeOfTheCall) {
    SFXManager* sfx = Make();
    sfx->PlayDelayedSound(S::CHEST_OPEN, 0.5f);
    Seconds(0.25);
    UserData::SetIsSound(false);  // too late to cancel the sound already asked for
    EXPECT_EQ(Plays(sfx, S::CHEST_OPEN), 0);
    // 0.25 s and 0.35 s add up to 0.6 s, past the 0.5 s delay.
    Seconds(0.35);
    EXPECT_EQ(Plays(sfx, S::CHEST_OPEN), 1);

    sfx->PlayDelayedSound(S::CHEST_OPEN, 0.1f);  // asked while sound is off: never plays
    Seconds(0.5);
    EXPECT_EQ(Plays(sfx, S::CHEST_OPEN), 1);
}

TEST_F(SFXManagerTest, IntervalPlaysCountTimesAndMusicChecksCancelWhatIsPending) {
    SFXManager* sfx = Make();
    sfx->PlayInterval(S::UPDATE_COIN, 3, 0.2f, 0.1f);  // at 0.1, 0.3 and 0.5 s
    // Read before each 0.1 s step, so entry 1 is the count at 0.1 s, when the first play is due,
    // and entry 5 the count at 0.5 s, when the third is.
    const int expected[] = {0, 1, 1, 2, 2, 3, 3};
    for (int step = 0; step < 7; ++step) {
        EXPECT_EQ(Plays(sfx, S::UPDATE_COIN), expected[step]) << "at " << step * 0.1 << " s";
        Seconds(0.1);
    }
    sfx->PlayInterval(S::UPDATE_COIN, 5, 0.1f, 0.1f);
    // 0.15 s lies between the first play at 0.1 s and the second at 0.2 s, so the count goes from
    // 3 to 4 and four plays are left to cancel.
    Seconds(0.15);
    EXPECT_EQ(Plays(sfx, S::UPDATE_COIN), 4);
    sfx->CheckMusic();
    Seconds(1.0);
    EXPECT_EQ(Plays(sfx, S::UPDATE_COIN), 4);
    sfx->PlayInterval(S::UPDATE_COIN, 2, 0.1f, 0.1f);
    // Comes before the first play is due, so neither of the two is heard.
    sfx->PlayMusic(false);
    Seconds(1.0);
    EXPECT_EQ(Plays(sfx, S::UPDATE_COIN), 4);
}

TEST_F(SFXManagerTest, MusicFadesOutThenTheBackgroundMusicFadesInFromItsStart) {
    // Gives the opening fade-out a known level to fall from.
    AudioDevice::SetMusicVolume(1.0f);
    SFXManager* sfx = Make();
    EXPECT_TRUE(sfx->IsFading());
    Seconds(0.25);
    EXPECT_LT(AudioDevice::MusicVolume(), 0.9f);
    EXPECT_GT(AudioDevice::MusicVolume(), 0.0f);
    // About 0.55 s in, the old level has faded out and the new music has only begun to rise, hence
    // the low bound; 1.1 s in, both fades are over.
    Seconds(0.3);
    ASSERT_NE(AudioDevice::Music(), nullptr);
    EXPECT_NE(dynamic_cast<engine::ScorePlayer*>(AudioDevice::Music().get()), nullptr);
    EXPECT_TRUE(AudioDevice::IsMusicPlaying());
    EXPECT_LT(AudioDevice::MusicVolume(), 0.2f);
    Seconds(0.55);
    EXPECT_FLOAT_EQ(AudioDevice::MusicVolume(), SFXManager::MAX_BGM_VOL);
    EXPECT_FALSE(sfx->IsFading());
    EXPECT_TRUE(AudioDevice::IsMusicPlaying());

    // False lowers the music to the ducked level and true raises it to full; each wait of 0.6 s
    // lets one fade end before the next begins.
    sfx->PlayMusic(false);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(AudioDevice::MusicVolume(), SFXManager::DUCKED_BGM_VOL);
    sfx->PlayMusic(true);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(AudioDevice::MusicVolume(), 1.0f);

    sfx->SwitchMusic(1);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(AudioDevice::MusicVolume(), 0.0f);
    EXPECT_FALSE(AudioDevice::IsMusicPlaying());
}

TEST_F(SFXManagerTest, MusicSettingAppliesWhenTheMusicIsChecked) {
    UserData::SetIsMusic(false);
    SFXManager* sfx = Make();
    // Long enough for both opening fades, so silence here is not just music that has yet to start.
    Seconds(1.1);
    EXPECT_FALSE(AudioDevice::IsMusicPlaying()) << "music off stays off at start";
    UserData::SetIsMusic(true);
    EXPECT_FALSE(AudioDevice::IsMusicPlaying()) << "the setting alone changes nothing";
    EventManager::EmitEvent(EVENT_TYPE::SOUND_CHANGED);
    EXPECT_TRUE(AudioDevice::IsMusicPlaying());
    UserData::SetIsMusic(false);
    sfx->CheckMusic();
    EXPECT_FALSE(AudioDevice::IsMusicPlaying());
    // A destroyed manager no longer answers the event.
    world->DestroyAllObjects();
    world->RunFrames(1);
    // With the setting on, a listener left behind would start the music and fail the check below.
    UserData::SetIsMusic(true);
    EventManager::EmitEvent(EVENT_TYPE::SOUND_CHANGED);
    EXPECT_FALSE(AudioDevice::IsMusicPlaying());
}

TEST_F(SFXManagerTest, TurningMusicOnStartsItFromTheBeginning) {
    // Without a device the stream is not pulled by the audio thread, so its position can be
    // read and moved here.
    AudioDevice::Close();
    SFXManager* sfx = Make();
    Seconds(1.1);
    auto* music = dynamic_cast<engine::ScorePlayer*>(AudioDevice::Music().get());
    ASSERT_NE(music, nullptr);
    // Two floats for each of the 20000 frames rendered.
    std::vector<float> scratch(2 * 20000);
    music->Render(scratch.data(), 20000);
    EXPECT_EQ(music->Position(), 20000);
    UserData::SetIsMusic(false);
    sfx->CheckMusic();
    UserData::SetIsMusic(true);
    sfx->CheckMusic();
    EXPECT_EQ(music->Position(), 0);
    EXPECT_TRUE(AudioDevice::IsMusicPlaying());
}

TEST_F(SFXManagerTest, PauseAndReplayRunTheAttachedActions) {
    SFXManager* sfx = Make();
    // Lets the opening fades finish, so the music is running when it is paused.
    Seconds(1.1);
    std::vector<std::string> calls;
    sfx->PauseSoundFX = [&] { calls.push_back("pause"); };
    sfx->UnPauseSoundFX = [&] { calls.push_back("unpause"); };
    sfx->PlaySoundFX = [&] { calls.push_back("play"); };
    sfx->StopSoundFX = [&] { calls.push_back("stop"); };
    sfx->PlaySound(S::LOOP_SPIN);
    const int channel = sfx->LastChannel();
    sfx->PauseAudio(true);
    EXPECT_TRUE(AudioDevice::IsMusicPaused());
    EXPECT_EQ(Mix_Paused(channel), 1);
    sfx->PauseAudio(false);
    EXPECT_FALSE(AudioDevice::IsMusicPaused());
    EXPECT_EQ(Mix_Paused(channel), 0);
    // With sound on, a replay runs the play action; with sound off, the stop action. The expected
    // list checks that choice and the order.
    sfx->ReplayAudio();
    UserData::SetIsSound(false);
    sfx->ReplayAudio();
    EXPECT_EQ(calls, (std::vector<std::string>{"pause", "unpause", "play", "stop"}));
    // Nothing attached: nothing happens.
    sfx->PauseSoundFX = nullptr;
    sfx->PauseAudio(true);
}

TEST_F(SFXManagerTest, SettingsAreKeptAcrossARestart) {
    // The process id keeps test runs going on side by side out of each other's files.
    const auto dir =
        std::filesystem::temp_directory_path() / ("tollberry_sfx_" + std::to_string(::getpid()));
    // Leftovers from an earlier run would hide the defaults, which are read next and must all be
    // on.
    std::filesystem::remove_all(dir);
    PreferenceStore::SetCurrent(PreferenceStore::Open(dir / "prefs.db"));
    EXPECT_TRUE(UserData::IsMusic() && UserData::IsSound() && UserData::IsVibrate());
    UserData::SetIsMusic(false);
    UserData::SetIsSound(false);
    UserData::SetIsVibrate(false);
    // The first store is let go before the same file is opened again, so the values have to come
    // from disk.
    PreferenceStore::SetCurrent(nullptr);  // the game quits

    PreferenceStore::SetCurrent(PreferenceStore::Open(dir / "prefs.db"));
    SFXManager* sfx = Make();
    Seconds(1.1);
    EXPECT_FALSE(AudioDevice::IsMusicPlaying());
    sfx->PlaySound(S::BUTTON_UI);
    EXPECT_EQ(Plays(sfx, S::BUTTON_UI), 0);
    // The button sound is the one that vibrates, so an empty list shows that the vibration setting
    // was kept too.
    EXPECT_TRUE(vibrations.empty());
    // The manager goes before the store, and the store before the folder that holds its file.
    world.reset();
    PreferenceStore::SetCurrent(nullptr);
    std::filesystem::remove_all(dir);
}
