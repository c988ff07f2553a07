#pragma once
// A small synthesizer voice: one oscillator (sine, triangle, square, saw or noise) with an
// optional frequency glide, vibrato and FM modulator, shaped by an attack-decay-sustain-release
// envelope and one-pole filters. Effects are a few of these layered; music plays them as notes.
// Everything is a function of the voice's own parameters and time, so the same tone always
// renders to the same samples.
#include <cstdint>

namespace engine {

enum class Waveform { Sine, Triangle, Square, Saw, Noise };

struct Tone {
    Waveform wave = Waveform::Sine;
    float freq = 440.0f;    // Hz at the start
    float freqEnd = 0.0f;   // Hz reached after `glide` seconds (exponential); 0: steady
    float glide = 0.0f;     // seconds; 0 glides over the whole held length
    float length = 0.1f;    // seconds held before the release starts
    float gain = 0.5f;      // peak amplitude
    float attack = 0.005f;  // seconds to full level
    float decay = 0.1f;     // time constant (s) of the fall from full level to sustain
    float sustain = 1.0f;   // level held after the decay, 0..1
    float release = 0.05f;  // seconds of fade after the held length
    float duty = 0.5f;      // square: the high part of a cycle
    // FM: a sine modulator at freq * fmRatio bending the phase by fmIndex radians, the index
    // falling by e every fmDecay seconds (0: steady) - bells, mallets, electric pianos.
    float fmRatio = 0.0f;
    float fmIndex = 0.0f;
    float fmDecay = 0.0f;
    float vibratoRate = 0.0f;   // Hz
    float vibratoDepth = 0.0f;  // semitones
    float lowpass = 0.0f;       // Hz, one pole; 0: open
    float highpass = 0.0f;      // Hz, one pole; 0: open
    uint32_t seed = 1;          // noise
};

class SynthVoice {
  public:
    // The tone as given, delayed by delayFrames.
    SynthVoice(const Tone& tone, int sampleRate, int64_t delayFrames = 0);

    // Adds the next `frames` samples into out, scaled by gain. False once the voice is over
    // (its remaining frames are then silent).
    bool Render(float* out, int frames, float gain = 1.0f);
    bool Finished() const { return t_ >= total_; }
    // Frames from the voice's start to the end of its release.
    int64_t TotalFrames() const { return total_; }

  private:
    float Envelope(double seconds) const;
    float Oscillator(double phase);

    Tone tone_;
    double rate_;
    int64_t delay_;
    int64_t t_ = 0;
    int64_t total_;
    double phase_ = 0.0;
    double modPhase_ = 0.0;
    uint32_t noise_;
    float low_ = 0.0f;
    float highIn_ = 0.0f, highOut_ = 0.0f;
    float lowCoef_ = 1.0f, highCoef_ = 0.0f;
    double dt_ = 0.0;  // phase step of the current sample, for band-limiting the edges
};

// Hz of a MIDI note number (69 = A4 = 440 Hz); fractions bend between semitones.
float NoteToHz(float note);

}  // namespace engine
