// The background music: eight bars of a bouncy tune in C major at 116 beats a minute, a
// marimba lead over plucked off-beat chords, a walking bass and light drums. The last bar turns
// back to the first chord, so the loop never seems to end.
#include "game/ui/sound_library.h"

using engine::Instrument;
using engine::Score;
using engine::ScoreNote;
using engine::Tone;
using engine::Waveform;

namespace {

enum Part { LEAD, PLUCK, BASS, KICK, SNARE, HAT, GLOCK };

std::vector<Instrument> Instruments() {
    std::vector<Instrument> list(7);
    {  // a wooden marimba: a sine struck with a short bright FM edge
        Tone& t = list[LEAD].tone;
        t.gain = 0.30f;
        t.attack = 0.003f;
        t.decay = 0.28f;
        t.sustain = 0.0f;
        t.release = 0.08f;
        t.fmRatio = 4.0f;
        t.fmIndex = 1.4f;
        t.fmDecay = 0.025f;
        list[LEAD].pan = 0.1f;
    }
    {  // plucked chords on the off-beats, softened square
        Tone& t = list[PLUCK].tone;
        t.wave = Waveform::Square;
        t.gain = 0.07f;
        t.attack = 0.004f;
        t.decay = 0.09f;
        t.sustain = 0.0f;
        t.release = 0.04f;
        t.lowpass = 1800.0f;
        t.duty = 0.4f;
        list[PLUCK].pan = -0.3f;
    }
    {  // round bass
        Tone& t = list[BASS].tone;
        t.wave = Waveform::Triangle;
        t.gain = 0.42f;
        t.attack = 0.006f;
        t.decay = 0.2f;
        t.sustain = 0.35f;
        t.release = 0.05f;
        t.lowpass = 1200.0f;
    }
    {  // soft kick
        Tone& t = list[KICK].tone;
        t.freq = 130.0f;
        t.freqEnd = 48.0f;
        t.glide = 0.07f;
        t.length = 0.16f;
        t.gain = 0.45f;
        t.attack = 0.001f;
        t.decay = 0.09f;
        t.sustain = 0.0f;
        t.release = 0.03f;
        list[KICK].pitched = false;
    }
    {  // brushed snare
        Tone& t = list[SNARE].tone;
        t.wave = Waveform::Noise;
        t.length = 0.12f;
        t.gain = 0.14f;
        t.attack = 0.001f;
        t.decay = 0.05f;
        t.sustain = 0.0f;
        t.release = 0.03f;
        t.lowpass = 6000.0f;
        t.highpass = 900.0f;
        t.seed = 5;
        list[SNARE].pitched = false;
        list[SNARE].pan = 0.15f;
    }
    {  // closed hat
        Tone& t = list[HAT].tone;
        t.wave = Waveform::Noise;
        t.length = 0.03f;
        t.gain = 0.05f;
        t.attack = 0.0005f;
        t.decay = 0.012f;
        t.sustain = 0.0f;
        t.release = 0.01f;
        t.highpass = 7000.0f;
        t.seed = 9;
        list[HAT].pitched = false;
        list[HAT].pan = 0.35f;
    }
    {  // glockenspiel sparkle answering the lead
        Tone& t = list[GLOCK].tone;
        t.gain = 0.09f;
        t.attack = 0.002f;
        t.decay = 0.4f;
        t.sustain = 0.0f;
        t.release = 0.1f;
        t.fmRatio = 3.5f;
        t.fmIndex = 1.0f;
        t.fmDecay = 0.05f;
        list[GLOCK].pan = -0.4f;
    }
    return list;
}

// Notes by name, MIDI numbering (C4 = 60).
constexpr float C3 = 48, D3 = 50, F3 = 53, G3 = 55, A3 = 57, B3 = 59, C4 = 60, D4 = 62, E4 = 64,
                F4 = 65, G4 = 67, A4 = 69, C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81,
                B5 = 83, C6 = 84, D6 = 86, E6 = 88;

struct Chord {
    float root;                // bass root
    float fifth;               // bass fifth
    std::vector<float> triad;  // plucked
};

}  // namespace

Score SoundLibrary::BackgroundScore() {
    Score s;
    s.bpm = 116.0f;
    s.loopBeats = 32.0f;
    s.gain = 0.62f;
    s.instruments = Instruments();
    auto add = [&](Part part, float beat, float beats, float pitch, float velocity = 1.0f) {
        s.notes.push_back({beat, beats, part, pitch, velocity});
    };

    // Melody: {beat, beats, pitch}, two four-bar phrases answering each other.
    const float melody[][3] = {
        {0, .5f, E5},     {.5f, .5f, G5},   {1, 1, C6},       {2, .5f, G5},     {2.5f, .5f, E5},
        {3, 1, G5},       {4, .5f, D5},     {4.5f, .5f, G5},  {5, 1, B5},       {6, .5f, A5},
        {6.5f, .5f, G5},  {7, 1, D5},       {8, .5f, C5},     {8.5f, .5f, E5},  {9, 1, A5},
        {10, .5f, G5},    {10.5f, .5f, E5}, {11, 1, A5},      {12, .5f, A5},    {12.5f, .5f, G5},
        {13, .5f, F5},    {13.5f, .5f, E5}, {14, 1, F5},      {15, 1, C5},      {16, .5f, E5},
        {16.5f, .5f, G5}, {17, .5f, C6},    {17.5f, .5f, D6}, {18, 1, E6},      {19, 1, C6},
        {20, .5f, D6},    {20.5f, .5f, B5}, {21, 1, G5},      {22, .5f, A5},    {22.5f, .5f, B5},
        {23, 1, D6},      {24, .5f, C6},    {24.5f, .5f, A5}, {25, 1, F5},      {26, .5f, G5},
        {26.5f, .5f, A5}, {27, 1, C6},      {28, .5f, B5},    {28.5f, .5f, A5}, {29, .5f, G5},
        {29.5f, .5f, F5}, {30, 1, D5},      {31, .5f, G5},    {31.5f, .5f, B5},
    };
    for (const auto& n : melody)
        add(LEAD, n[0], n[1] * 0.9f, n[2], (static_cast<int>(n[0] * 2) % 2) ? 0.85f : 1.0f);

    // C | G | Am | F | C | G | F | G
    const Chord chords[8] = {
        {C3, G3, {C4, E4, G4}},      {G3 - 12, D3, {B3, D4, G4}}, {A3 - 12, E4 - 12, {A3, C4, E4}},
        {F3 - 12, C3, {A3, C4, F4}}, {C3, G3, {C4, E4, G4}},      {G3 - 12, D3, {B3, D4, G4}},
        {F3 - 12, C3, {A3, C4, F4}}, {G3 - 12, D3, {B3, D4, G4}},
    };
    for (int bar = 0; bar < 8; ++bar) {
        const float b = bar * 4.0f;
        const Chord& c = chords[bar];
        // Off-beat plucks, the notes of each strum a hair apart like a strummed string.
        for (float off : {0.5f, 1.5f, 2.5f, 3.5f})
            for (size_t k = 0; k < c.triad.size(); ++k)
                add(PLUCK, b + off + k * 0.02f, 0.3f, c.triad[k], off == 0.5f ? 1.0f : 0.85f);
        // Bass: root, a pickup, the fifth, and an octave hop into the next bar.
        add(BASS, b, 0.9f, c.root);
        add(BASS, b + 1.5f, 0.4f, c.root, 0.8f);
        add(BASS, b + 2.0f, 0.9f, c.fifth);
        add(BASS, b + 3.5f, 0.4f, c.root + 12, 0.75f);
        // Drums: kick on one and three, snare on two and four, hats on the off-beats.
        add(KICK, b, 1, 0);
        add(KICK, b + 2, 1, 0);
        add(SNARE, b + 1, 1, 0);
        add(SNARE, b + 3, 1, 0);
        for (float off : {0.5f, 1.5f, 2.5f, 3.5f})
            add(HAT, b + off, 1, 0, off == 3.5f ? 1.0f : 0.7f);
    }
    // The glockenspiel answers at the end of each two-bar line.
    const float answers[][2] = {
        {7.5f, G5 + 12}, {15.5f, C6 + 12}, {23.5f, B5 + 12}, {27.5f, A5 + 12}, {31.0f, D6 + 12}};
    for (const auto& a : answers)
        add(GLOCK, a[0], 0.5f, a[1]);
    return s;
}
