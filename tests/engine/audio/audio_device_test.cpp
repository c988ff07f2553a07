// The sound output on SDL's dummy driver (plays into nothing at real-time pace) and on a driver
// that does not exist (no device: the game goes on silent).
#include "engine/audio/audio_device.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_synth.h"
#include "engine/audio/music_stream.h"
#include "engine/core/log.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using engine::AudioDevice;

namespace {

// Half a second of a steady 440 Hz tone.
std::unique_ptr<engine::AudioClip> Beep() {
    // The recipe's 0.5 is the peak the clip is scaled to, not its length; the length is set on the
    // tone below.
    engine::ClipRecipe recipe{"beep", 0.5f, {}};
    engine::ClipTone tone;
    // Half a second at real-time pace leaves the tests time to look at a channel while the effect
    // still sounds.
    tone.tone.length = 0.5f;
    recipe.tones.push_back(tone);
    return engine::RenderClip(recipe);
}

struct CountingStream : engine::MusicStream {
    // Tells a restart from a resume: starting the music adds one, and going on after being hidden
    // must not.
    int rewinds = 0;
    void Rewind() override { ++rewinds; }
    void Render(float* out, int frames) override {
        // The buffer holds interleaved stereo, two floats a frame, so 512 frames fill 1024 floats.
        for (int i = 0; i < frames * 2; ++i)
            out[i] = 0.1f;
    }
};

class AudioDeviceTest : public ::testing::Test {
  protected:
    // The device's state is static and outlives a test. The stream is taken off and the device
    // closed here, and the driver variable is cleared so that the next test chooses its own.
    void TearDown() override {
        AudioDevice::SetMusic(nullptr);
        AudioDevice::Close();
        unsetenv("SDL_AUDIODRIVER");
        // Stays -1 in a test that did not call Capture, where there is nothing to remove.
        if (listener >= 0)
            engine::Log::RemoveListener(listener);
    }
    void Capture() {
        listener = engine::Log::AddListener(
            [this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    int listener = -1;
    std::vector<std::string> lines;
};

// Polls up to 200 times, 5 ms apart, so it gives up after about a second. The condition is asked
// once more at the end, so a success during the last sleep still counts.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

}  // namespace

TEST_F(AudioDeviceTest, DummyDriverPlaysEffectsAndPullsTheMusicStream) {
    // SDL reads this variable when audio is started, so it has to be set before Open.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(AudioDevice::Open());
    EXPECT_TRUE(AudioDevice::Open()) << "opening again keeps the open device";
    auto clip = Beep();
    const int channel = AudioDevice::PlayEffect(*clip, 0.5f);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(AudioDevice::IsEffectPlaying(channel));
    // The same pointer, not a copy: the mixer plays from the clip's own memory, so the clip must
    // live as long as the channel plays it.
    EXPECT_EQ(Mix_GetChunk(channel), clip->Chunk());
    // A volume of -1 only asks and changes nothing. Half of the mixer's maximum of 128 is 64.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(AudioDevice::EffectsStarted(), 1);
    AudioDevice::StopEffects();
    EXPECT_FALSE(AudioDevice::IsEffectPlaying(channel));

    auto stream = std::make_shared<CountingStream>();
    AudioDevice::SetMusic(stream);
    AudioDevice::PlayMusic();
    EXPECT_EQ(stream->rewinds, 1) << "music always starts from its beginning";
    EXPECT_TRUE(AudioDevice::IsMusicPlaying());
    EXPECT_TRUE(WaitFor([] { return AudioDevice::MusicFramesRendered() > 0; }));

    AudioDevice::PauseMusic(true);
    // Paused music does not count as playing; IsMusicPaused tells it from music that was stopped.
    EXPECT_FALSE(AudioDevice::IsMusicPlaying());
    EXPECT_TRUE(AudioDevice::IsMusicPaused());
    AudioDevice::PauseMusic(false);
    AudioDevice::StopMusic();
    EXPECT_FALSE(AudioDevice::IsMusicPlaying());
}

// A hidden page or window: the music stops being rendered at once and goes on from where it
// was when shown again, and whatever the game itself had paused stays paused.
TEST_F(AudioDeviceTest, MusicOutOfSightIsSilentKeepsItsPlaceAndTheGamesPause) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(AudioDevice::Open());
    auto stream = std::make_shared<CountingStream>();
    AudioDevice::SetMusic(stream);
    AudioDevice::PlayMusic();
    // Rendering has to be under way first, or a count standing still later would prove nothing.
    ASSERT_TRUE(WaitFor([] { return AudioDevice::MusicFramesRendered() > 0; }));

    AudioDevice::SetOutOfSight(true);
    // A mix already under way when the page was hidden may still finish.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const int64_t hiddenAt = AudioDevice::MusicFramesRendered();
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(AudioDevice::MusicFramesRendered(), hiddenAt) << "nothing is rendered out of sight";
    EXPECT_TRUE(AudioDevice::IsMusicPlaying()) << "the game's own state is untouched";

    AudioDevice::SetOutOfSight(false);
    EXPECT_TRUE(WaitFor([&] { return AudioDevice::MusicFramesRendered() > hiddenAt; }));
    EXPECT_EQ(stream->rewinds, 1) << "shown again, the music goes on rather than restarting";

    // The game's pause comes first, then a hide and a show, so a single shared flag would be
    // cleared here and fail the check.
    AudioDevice::PauseMusic(true);
    AudioDevice::SetOutOfSight(true);
    AudioDevice::SetOutOfSight(false);
    EXPECT_TRUE(AudioDevice::IsMusicPaused()) << "being shown again does not unpause the game";
}

TEST_F(AudioDeviceTest, EveryEffectChannelBusyDropsTheNextEffect) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(AudioDevice::Open());
    auto clip = Beep();
    // The clips are long enough that the first is still playing when the last channel is taken.
    for (int i = 0; i < AudioDevice::kEffectChannels; ++i)
        EXPECT_GE(AudioDevice::PlayEffect(*clip, 1.0f), 0) << i;
    // No playing effect is cut off to make room; the new one is dropped, with -1 for its channel.
    EXPECT_EQ(AudioDevice::PlayEffect(*clip, 1.0f), -1);
}

TEST_F(AudioDeviceTest, NoDeviceRunsSilentAndSaysSoOnce) {
    // The report is given once and then remembered beyond a single Open, so it is forgotten here
    // to make the count independent of the tests that ran before.
    AudioDevice::ForgetSilenceReportForTests();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Capture();
    EXPECT_FALSE(AudioDevice::Open());
    EXPECT_FALSE(AudioDevice::Open());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("No audio device"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("runs silent"), std::string::npos) << lines[0];

    auto clip = Beep();
    // The same answer as when every channel is busy, so a caller needs no separate case for a
    // missing device.
    EXPECT_EQ(AudioDevice::PlayEffect(*clip, 1.0f), -1);
    AudioDevice::StopEffects();
    AudioDevice::PauseEffects(true);
    // The music still keeps its state, so the game's logic reads the same with or without sound.
    auto stream = std::make_shared<CountingStream>();
    AudioDevice::SetMusic(stream);
    AudioDevice::PlayMusic();
    EXPECT_TRUE(AudioDevice::IsMusicPlaying());
    // None of the calls since the failed opens may add a line of its own.
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(AudioDeviceTest, MusicVolumeIsClampedToTheUnitRange) {
    AudioDevice::SetMusicVolume(1.7f);
    EXPECT_FLOAT_EQ(AudioDevice::MusicVolume(), 1.0f);
    AudioDevice::SetMusicVolume(-0.2f);
    EXPECT_FLOAT_EQ(AudioDevice::MusicVolume(), 0.0f);
    // The volume is static and TearDown does not reset it, so it is put back to full for the tests
    // that follow.
    AudioDevice::SetMusicVolume(1.0f);
}
