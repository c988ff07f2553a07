// Effect clips made from tones and the streamed score: lengths, levels, determinism and the
// loop's seam.
#include "engine/audio/clip_synth.h"
#include "engine/audio/score_player.h"
#include "engine/audio/synth_voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;

namespace {

std::vector<float> RenderVoice(const Tone& tone, int frames) {
    std::vector<float> out(frames, 0.0f);
    SynthVoice voice(tone, 44100);
    voice.Render(out.data(), frames);
    return out;
}

std::vector<float> RenderScore(ScorePlayer& player, int64_t frames, int block) {
    std::vector<float> out(frames * 2);
    for (int64_t at = 0; at < frames; at += block)
        player.Render(out.data() + at * 2, static_cast<int>(std::min<int64_t>(block, frames - at)));
    return out;
}

Score TwoNoteScore() {
    Score s;
    s.bpm = 120.0f;  // half a second a beat
    s.loopBeats = 4.0f;
    Instrument bell;
    bell.tone.decay = 0.3f;
    bell.tone.sustain = 0.0f;
    bell.tone.release = 0.1f;
    bell.tone.fmRatio = 3.0f;
    bell.tone.fmIndex = 1.0f;
    s.instruments.push_back(bell);
    Instrument hiss;
    hiss.tone.wave = Waveform::Noise;
    hiss.tone.length = 0.05f;
    hiss.pitched = false;
    s.instruments.push_back(hiss);
    s.notes = {{0.0f, 1.0f, 0, 72.0f, 1.0f},
               {1.0f, 0.25f, 1, 0.0f, 0.5f},
               // rings on past the end of the loop, into the next pass's start
               {3.5f, 1.5f, 0, 79.0f, 1.0f}};
    return s;
}

}  // namespace

TEST(SynthTest, NoteNumbersGiveConcertPitch) {
    EXPECT_FLOAT_EQ(NoteToHz(69.0f), 440.0f);
    EXPECT_NEAR(NoteToHz(60.0f), 261.63f, 0.01f);
    EXPECT_NEAR(NoteToHz(81.0f), 880.0f, 0.01f);
}

TEST(SynthTest, VoiceLastsItsHeldLengthAndReleaseAndRepeatsExactly) {
    Tone tone;
    tone.wave = Waveform::Noise;
    tone.length = 0.1f;
    tone.release = 0.05f;
    tone.seed = 3;
    SynthVoice voice(tone, 44100);
    EXPECT_NEAR(voice.TotalFrames(), 0.15 * 44100, 1.0);
    const auto a = RenderVoice(tone, 8000);
    EXPECT_EQ(a, RenderVoice(tone, 8000));
    tone.seed = 4;
    EXPECT_NE(a, RenderVoice(tone, 8000));
    // Silent after its end, and the release fades to nothing rather than stopping dead.
    const auto whole = RenderVoice(tone, 8000);
    EXPECT_EQ(whole[7000], 0.0f);
    EXPECT_LT(std::abs(whole[6610]), 0.01f);
}

TEST(SynthTest, GlideReachesItsEndFrequency) {
    // Count zero crossings of a sine gliding 200 -> 800 Hz in its last 50 ms.
    Tone tone;
    tone.freq = 200.0f;
    tone.freqEnd = 800.0f;
    tone.glide = 0.1f;
    tone.length = 0.2f;
    tone.attack = 0.001f;
    tone.decay = 0.0f;
    const auto s = RenderVoice(tone, 44100 / 5);
    int crossings = 0;
    for (int i = 44100 * 15 / 100; i < 44100 * 20 / 100; ++i)
        crossings += (s[i - 1] < 0) != (s[i] < 0);
    EXPECT_NEAR(crossings / 2.0 / 0.05, 800.0, 40.0);
}

TEST(SynthTest, ClipIsScaledToItsPeakAndEndsWithoutAClick) {
    ClipRecipe recipe{"two", 0.6f, {}};
    ClipTone low;
    low.tone.freq = 220.0f;
    low.tone.gain = 3.0f;  // far too loud on its own: the peak scaling takes care of it
    low.tone.length = 0.2f;
    ClipTone high = low;
    high.at = 0.15f;
    high.pan = 1.0f;
    high.tone.freq = 660.0f;
    recipe.tones = {low, high};
    auto clip = RenderClip(recipe);
    EXPECT_EQ(clip->Name(), "two");
    EXPECT_NEAR(clip->Seconds(), 0.15 + 0.2 + 0.05, 0.001);
    EXPECT_NEAR(clip->Peak(), 0.6f, 0.002f);
    const auto& s = clip->Samples();
    EXPECT_EQ(s[s.size() - 1], 0);
    EXPECT_EQ(s[s.size() - 2], 0);
    // The panned tone is in the right channel only: before it starts the channels agree, after
    // it they differ.
    EXPECT_EQ(s[2 * 1000], s[2 * 1000 + 1]);
    const int64_t late = static_cast<int64_t>(0.3123 * 44100);
    EXPECT_NE(s[2 * late], s[2 * late + 1]);
}

TEST(SynthTest, ScoreStreamsTheSameWhateverTheBlockSize) {
    ScorePlayer a(TwoNoteScore()), b(TwoNoteScore());
    const int64_t frames = a.LoopFrames() + 5000;
    const auto big = RenderScore(a, frames, 4096);
    const auto odd = RenderScore(b, frames, 733);
    ASSERT_EQ(big.size(), odd.size());
    for (size_t i = 0; i < big.size(); ++i)
        ASSERT_NEAR(big[i], odd[i], 1e-6f) << "sample " << i;
}

TEST(SynthTest, ScoreLoopsWithoutASeamAndRewindsToItsStart) {
    ScorePlayer player(TwoNoteScore());
    const int64_t loop = player.LoopFrames();
    EXPECT_EQ(loop, 2 * 44100);
    const auto three = RenderScore(player, loop * 3, 1024);
    // The note held over the end of the loop rings on into the next pass: the second pass
    // starts with it sounding over the first note, the very first pass without it.
    float tail = 0.0f;
    for (int64_t i = 0; i < 2000; ++i)
        tail = std::max(tail, std::abs(three[(loop + i) * 2] - three[i * 2]));
    EXPECT_GT(tail, 0.01f);
    // From the second pass on every pass is the same, sample for sample, so the last sample of
    // a pass runs straight on into the first of the next.
    float worst = 0.0f;
    for (int64_t i = 0; i < loop * 2; ++i)
        worst = std::max(worst, std::abs(three[loop * 2 + i] - three[loop * 4 + i]));
    EXPECT_LT(worst, 1e-5f);
    const float jump = std::abs(three[(2 * loop) * 2] - three[(2 * loop - 1) * 2]);
    float typical = 0.0f;
    for (int64_t i = loop + 1; i < 2 * loop; ++i)
        typical = std::max(typical, std::abs(three[i * 2] - three[(i - 1) * 2]));
    EXPECT_LE(jump, typical);

    player.Rewind();
    EXPECT_EQ(player.Position(), 0);
    const auto again = RenderScore(player, 3000, 512);
    for (int i = 0; i < 6000; ++i)
        ASSERT_EQ(again[i], three[i]) << i;
}
