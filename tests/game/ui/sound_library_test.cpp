// The game's own sounds: every effect is there, audible, unclipped and of a sensible length,
// and the ones whose character matters sound like what they mark. The music loops cleanly.
#include "game/ui/sound_library.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/score_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using S = Configs::SOUND_INDEX;

namespace {

constexpr int kRate = engine::AudioClip::kSampleRate;

std::vector<float> Mono(const engine::AudioClip& clip) {
    const auto& s = clip.Samples();
    std::vector<float> out(s.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = (s[i * 2] + s[i * 2 + 1]) / 65536.0f;
    return out;
}

// Where most of the sound's energy sits, in Hz, from the zero crossings between two times:
// a bright chime crosses zero thousands of times a second, a thud a hundred or so.
double Brightness(const std::vector<float>& s, double from, double to) {
    const size_t a = static_cast<size_t>(from * kRate);
    const size_t b = std::min(s.size(), static_cast<size_t>(to * kRate));
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i)
        crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    return crossings / 2.0 / ((b - a) / static_cast<double>(kRate));
}

const engine::AudioClip& ClipOf(S index) { return *SoundLibrary::EffectClip(index); }

}  // namespace

TEST(SoundLibraryTest, EveryEffectIsAudibleUnclippedAndOfASensibleLength) {
    EXPECT_EQ(SoundLibrary::EffectClip(static_cast<S>(17)), nullptr);
    for (int i = 0; i < SoundLibrary::SOUND_COUNT; ++i) {
        ASSERT_NE(SoundLibrary::EffectClip(static_cast<S>(i)), nullptr) << i;
        const engine::AudioClip& clip = *SoundLibrary::EffectClip(static_cast<S>(i));
        SCOPED_TRACE(clip.Name());
        EXPECT_GE(clip.Seconds(), 0.04);
        EXPECT_LE(clip.Seconds(), 3.0);
        EXPECT_GT(clip.Rms(), 0.02f) << "too quiet to hear";
        EXPECT_LE(clip.Peak(), 0.9f) << "no headroom";
        const auto& s = clip.Samples();
        EXPECT_EQ(std::count_if(s.begin(), s.end(), [](int16_t v) { return std::abs(v) >= 32700; }),
                  0)
            << "clipped samples";
        // It starts at once (a tap must be answered at once) and fades out at its end.
        const auto mono = Mono(clip);
        const auto first =
            std::find_if(mono.begin(), mono.end(), [](float v) { return std::abs(v) > 0.01f; });
        EXPECT_LT(first - mono.begin(), kRate / 100) << "silence before the sound";
        float tail = 0.0f;
        for (size_t k = mono.size() - kRate / 500; k < mono.size(); ++k)
            tail = std::max(tail, std::abs(mono[k]));
        EXPECT_LT(tail, 0.01f) << "ends on a click";
    }
}

TEST(SoundLibraryTest, EffectsSoundLikeWhatTheyMark) {
    const auto coin = Mono(ClipOf(S::UPDATE_COIN));
    const auto crash = Mono(ClipOf(S::CAR_IMPACT));
    const auto click = Mono(ClipOf(S::BUTTON_UI));
    const auto win = Mono(ClipOf(S::WIN_LEVEL));
    const auto fail = Mono(ClipOf(S::FAIL_LEVEL));
    // A coin is a bright chime, a crash a dull thud.
    EXPECT_GT(Brightness(coin, 0.0, 0.3), 1200.0);
    EXPECT_LT(Brightness(crash, 0.0, 0.2), 250.0);
    // A button is a soft, short click.
    EXPECT_LT(ClipOf(S::BUTTON_UI).Seconds(), 0.1);
    EXPECT_LE(ClipOf(S::BUTTON_UI).Peak(), 0.5f);
    (void)click;
    // A win rises to its last chord; a loss falls.
    EXPECT_GT(Brightness(win, 0.5, 1.0), Brightness(win, 0.0, 0.12) * 1.3);
    EXPECT_LT(Brightness(fail, 1.1, 1.6), Brightness(fail, 0.0, 0.25));
    EXPECT_GT(ClipOf(S::WIN_LEVEL).Seconds(), 1.0);
}

TEST(SoundLibraryTest, MusicIsACheerfulLoopThatNeverClipsAndHasNoSeam) {
    engine::ScorePlayer music(SoundLibrary::BackgroundScore(), kRate);
    const int64_t loop = music.LoopFrames();
    EXPECT_GT(loop, 10 * kRate);
    EXPECT_LT(loop, 40 * kRate);
    std::vector<float> s(static_cast<size_t>(loop) * 3 * 2);
    for (int64_t at = 0; at < loop * 3; at += 1024)
        music.Render(s.data() + at * 2, static_cast<int>(std::min<int64_t>(1024, loop * 3 - at)));
    float peak = 0.0f;
    double sum = 0.0;
    for (float v : s) {
        peak = std::max(peak, std::abs(v));
        sum += static_cast<double>(v) * v;
    }
    EXPECT_LT(peak, 0.95f);
    EXPECT_GT(std::sqrt(sum / s.size()), 0.03);
    // Passes two and three are the same sample for sample: the end of a pass runs straight on
    // into the start of the next, with no jump bigger than the music's own.
    float worst = 0.0f, step = 0.0f;
    for (int64_t i = 0; i < loop * 2; ++i) {
        worst = std::max(worst, std::abs(s[loop * 2 + i] - s[loop * 4 + i]));
        if (i > 2)
            step = std::max(step, std::abs(s[loop * 2 + i] - s[loop * 2 + i - 2]));
    }
    EXPECT_LT(worst, 1e-4f);
    for (int c = 0; c < 2; ++c)
        EXPECT_LE(std::abs(s[loop * 4 + c] - s[loop * 4 - 2 + c]), step);
}
