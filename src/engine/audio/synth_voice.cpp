/*
 * Generates one tone sample by sample: glide and vibrato set the frequency, FM bends the phase,
 * the oscillator makes the wave, then the filters and envelope shape it. The constructor fixes the
 * total length and filter coefficients. Render keeps phases, filter memory, noise state and
 * elapsed time in the voice, so consecutive calls continue one unbroken sound whatever their block
 * sizes.
 */
#include "engine/audio/synth_voice.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Smooths a hard edge of a naive square or saw over one sample each side, so high notes do
// not fold back into harsh low whistles.
double PolyBlep(double t, double dt) {
    // t is the phase after the edge in cycles and dt the phase step per sample. The correction
    // rises from 0 to 1 in the last step before the edge, jumps to -1 and returns to 0 one step
    // later, so a jump from -1 to 1 meets at 0 in the middle.
    if (dt <= 0.0)
        return 0.0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// The share of the remaining distance to the input that the low-pass covers per sample; higher
// cutoffs bring it closer to 1.
float OnePoleCoef(float hz, double rate) {
    return static_cast<float>(1.0 - std::exp(-kTwoPi * hz / rate));
}
}  // namespace

// Twelve notes double the frequency: 81 gives 880 Hz.
float NoteToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

SynthVoice::SynthVoice(const Tone& tone, int sampleRate, int64_t delayFrames)
    : tone_(tone), rate_(sampleRate), delay_(std::max<int64_t>(0, delayFrames)) {
    // Rounded up so a fractional last frame is still rendered; a negative length or release counts
    // as 0.
    total_ = static_cast<int64_t>(
        std::ceil((std::max(0.0f, tone_.length) + std::max(0.0f, tone_.release)) * rate_));
    // xorshift would stay at zero forever from a zero state.
    noise_ = tone_.seed ? tone_.seed : 1u;
    if (tone_.lowpass > 0.0f)
        lowCoef_ = OnePoleCoef(tone_.lowpass, rate_);
    if (tone_.highpass > 0.0f)
        highCoef_ = static_cast<float>(std::exp(-kTwoPi * tone_.highpass / rate_));
}

float SynthVoice::Envelope(double s) const {
    // The floor avoids dividing by zero when attack is 0.
    const double attack = std::max(1e-4f, tone_.attack);
    double level;
    if (s < attack) {
        level = s / attack;
    } else {
        const double d = s - attack;
        // With decay 0.1 and sustain 0.5, the level 0.1 s after the attack is 0.5 + 0.5 * 0.368 =
        // 0.684.
        level = tone_.decay > 0.0f
                    ? tone_.sustain + (1.0 - tone_.sustain) * std::exp(-d / tone_.decay)
                    : tone_.sustain;
    }
    if (s > tone_.length) {
        // The release fades from wherever the envelope was at the end of the held part, on a
        // curve that lands softly at zero.
        const double r = std::max(1e-4f, tone_.release);
        // Halfway through the release left is 0.5, giving a quarter of the starting level. The
        // inner call passes exactly the held length, so it skips this branch and recurses no
        // further.
        const double left = std::max(0.0, 1.0 - (s - tone_.length) / r);
        level = Envelope(tone_.length) * left * left;
    }
    return static_cast<float>(level);
}

float SynthVoice::Oscillator(double phase) {
    switch (tone_.wave) {
        case Waveform::Sine: return static_cast<float>(std::sin(kTwoPi * phase));
        case Waveform::Triangle: {
            // FM can push the phase outside 0..1, so it is wrapped before being compared.
            const double p = phase - std::floor(phase);
            return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        }
        case Waveform::Square: {
            const double p = phase - std::floor(phase);
            double v = p < tone_.duty ? 1.0 : -1.0;
            v += PolyBlep(p, dt_);
            // q is the phase measured from the falling edge at duty. That edge goes down, so its
            // correction is subtracted.
            double q = p - tone_.duty;
            q -= std::floor(q);
            v -= PolyBlep(q, dt_);
            return static_cast<float>(v);
        }
        case Waveform::Saw: {
            const double p = phase - std::floor(phase);
            // The saw drops from 1 to -1 at the wrap, hence the minus sign.
            return static_cast<float>(2.0 * p - 1.0 - PolyBlep(p, dt_));
        }
        case Waveform::Noise: {
            // xorshift32: cheap, and the same seed gives the same hiss every time.
            noise_ ^= noise_ << 13;
            noise_ ^= noise_ >> 17;
            noise_ ^= noise_ << 5;
            return static_cast<float>(noise_ / 2147483648.0 - 1.0);
        }
    }
    return 0.0f;
}

bool SynthVoice::Render(float* out, int frames, float gain) {
    int i = 0;
    if (delay_ > 0) {
        // A delay may outlast a block: 700 frames with blocks of 512 skip one whole block, then
        // 188 frames of the next.
        const int skip = static_cast<int>(std::min<int64_t>(delay_, frames));
        delay_ -= skip;
        i = skip;
    }
    const double glide = tone_.glide > 0.0f ? tone_.glide : std::max(1e-3f, tone_.length);
    for (; i < frames && t_ < total_; ++i, ++t_) {
        const double s = t_ / rate_;
        double hz = tone_.freq;
        // Equal times give equal ratios: 440 to 220 passes 311 Hz halfway. The min holds the end
        // frequency once the glide is over.
        if (tone_.freqEnd > 0.0f && tone_.freq > 0.0f)
            hz *= std::pow(tone_.freqEnd / tone_.freq, std::min(1.0, s / glide));
        if (tone_.vibratoDepth != 0.0f)
            hz *=
                std::pow(2.0, tone_.vibratoDepth / 12.0 * std::sin(kTwoPi * tone_.vibratoRate * s));
        // Must be set before Oscillator runs, because square and saw size their edge smoothing by
        // it.
        dt_ = hz / rate_;
        double phase = phase_;
        if (tone_.fmRatio > 0.0f && tone_.fmIndex != 0.0f) {
            double index = tone_.fmIndex;
            if (tone_.fmDecay > 0.0f)
                index *= std::exp(-s / tone_.fmDecay);
            // The bend goes into a copy, so phase_ keeps advancing at the plain pitch. Dividing by
            // two pi turns radians into cycles.
            phase += index * std::sin(kTwoPi * modPhase_) / kTwoPi;
            modPhase_ += hz * tone_.fmRatio / rate_;
            modPhase_ -= std::floor(modPhase_);
        }
        float v = Oscillator(phase);
        phase_ += dt_;
        // Dropping whole cycles leaves the wave unchanged and keeps the phase precise in long
        // notes.
        phase_ -= std::floor(phase_);
        if (tone_.lowpass > 0.0f) {
            low_ += lowCoef_ * (v - low_);
            v = low_;
        }
        if (tone_.highpass > 0.0f) {
            // Passes on changes of the input while the previous output decays, so a constant input
            // fades to zero.
            const float h = highCoef_ * (highOut_ + v - highIn_);
            highIn_ = v;
            highOut_ = h;
            v = h;
        }
        out[i] += v * Envelope(s) * tone_.gain * gain;
    }
    return t_ < total_;
}

}  // namespace engine
