/*
 * Renders a recipe in stages: find the clip's length, mix the tones as float stereo, then scale
 * the mix and convert it to 16-bit. Each tone runs through its own SynthVoice into a shared mono
 * buffer, which is panned into left and right. The scale can only be worked out once the whole mix
 * exists, since it depends on the loudest sample of either side.
 */
#include "engine/audio/clip_synth.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kEndFadeSeconds = 0.004f;

// Constant-power pan: the middle is as loud as either side.
void PanGains(float pan, float& left, float& right) {
    // Pan -1..1 becomes an angle of 0..90 degrees. At pan 0 both gains are 0.707 * 1.414 = 1; at
    // -1 they are 1.414 and 0.
    const float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
    left = std::cos(a) * 1.41421356f;
    right = std::sin(a) * 1.41421356f;
}
}  // namespace

std::unique_ptr<AudioClip> RenderClip(const ClipRecipe& recipe) {
    const int rate = AudioClip::kSampleRate;
    int64_t frames = 0;
    for (const ClipTone& t : recipe.tones) {
        // This voice is never rendered, only asked its length, which leaves out the start time
        // added below.
        SynthVoice probe(t.tone, rate);
        frames =
            std::max(frames, static_cast<int64_t>(std::llround(t.at * rate)) + probe.TotalFrames());
    }
    std::vector<float> left(frames, 0.0f), right(frames, 0.0f), mono(frames);
    for (const ClipTone& t : recipe.tones) {
        // Render adds to the buffer, so the previous tone must be cleared first.
        std::fill(mono.begin(), mono.end(), 0.0f);
        SynthVoice voice(t.tone, rate, std::llround(t.at * rate));
        voice.Render(mono.data(), static_cast<int>(frames));
        float gl, gr;
        PanGains(t.pan, gl, gr);
        for (int64_t i = 0; i < frames; ++i) {
            left[i] += mono[i] * gl;
            right[i] += mono[i] * gr;
        }
    }
    float peak = 0.0f;
    for (int64_t i = 0; i < frames; ++i)
        peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    // An empty or silent mix has no peak to divide by and stays at zero.
    const float scale = peak > 0.0f ? recipe.peak / peak : 0.0f;
    const int64_t fade = std::min<int64_t>(frames, std::llround(kEndFadeSeconds * rate));
    std::vector<int16_t> samples(frames * 2);
    for (int64_t i = 0; i < frames; ++i) {
        float g = scale;
        // The gain falls in a straight line and is exactly 0 on the last frame.
        if (i >= frames - fade)
            g *= static_cast<float>(frames - 1 - i) / std::max<int64_t>(1, fade);
        samples[i * 2] =
            static_cast<int16_t>(std::lround(std::clamp(left[i] * g, -1.0f, 1.0f) * 32767.0f));
        samples[i * 2 + 1] =
            static_cast<int16_t>(std::lround(std::clamp(right[i] * g, -1.0f, 1.0f) * 32767.0f));
    }
    return std::make_unique<AudioClip>(recipe.name, std::move(samples));
}

}  // namespace engine
