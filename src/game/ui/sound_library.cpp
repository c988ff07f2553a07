#include "game/ui/sound_library.h"

#include "engine/audio/audio_clip.h"

using engine::ClipRecipe;
using engine::ClipTone;
using engine::Tone;
using engine::Waveform;

namespace {

// --- the handful of timbres the effects are layered from ---

// A struck bar or bell: a sine with a brief metallic FM edge, ringing out.
ClipTone Bell(float at, float hz, float gain, float ring = 0.35f, float pan = 0.0f) {
    Tone t;
    t.freq = hz;
    t.gain = gain;
    t.attack = 0.002f;
    t.decay = ring;
    t.sustain = 0.0f;
    t.length = ring * 3.0f;
    t.release = 0.05f;
    t.fmRatio = 3.5f;
    t.fmIndex = 1.2f;
    t.fmDecay = 0.06f;
    return {at, pan, t};
}

// A soft mallet: rounder than the bell, for friendly blips.
ClipTone Mallet(float at, float hz, float gain, float ring = 0.15f) {
    Tone t;
    t.freq = hz;
    t.gain = gain;
    t.attack = 0.002f;
    t.decay = ring;
    t.sustain = 0.0f;
    t.length = ring * 3.0f;
    t.release = 0.03f;
    t.fmRatio = 1.0f;
    t.fmIndex = 0.8f;
    t.fmDecay = 0.03f;
    return {at, 0.0f, t};
}

// A pitch that falls (or rises) fast: kicks, thuds, pops.
ClipTone Sweep(float at, Waveform wave, float from, float to, float glide, float gain, float decay,
               float lowpass = 0.0f) {
    Tone t;
    t.wave = wave;
    t.freq = from;
    t.freqEnd = to;
    t.glide = glide;
    t.gain = gain;
    t.attack = 0.002f;
    t.decay = decay;
    t.sustain = 0.0f;
    t.length = decay * 4.0f;
    t.release = 0.02f;
    t.lowpass = lowpass;
    return {at, 0.0f, t};
}

// Filtered noise: hiss, whoosh, rattle, tick.
ClipTone Noise(float at, float gain, float length, float attack, float decay, float lowpass,
               float highpass, uint32_t seed = 7) {
    Tone t;
    t.wave = Waveform::Noise;
    t.gain = gain;
    t.length = length;
    t.attack = attack;
    t.decay = decay;
    t.sustain = 0.0f;
    t.release = 0.02f;
    t.lowpass = lowpass;
    t.highpass = highpass;
    t.seed = seed;
    return {at, 0.0f, t};
}

// A held, voiced note: brass for the fanfare, a reed for the sad trombone, a horn.
ClipTone Voiced(float at, Waveform wave, float hz, float length, float gain, float lowpass,
                float vibratoDepth = 0.0f, float pan = 0.0f) {
    Tone t;
    t.wave = wave;
    t.freq = hz;
    t.gain = gain;
    t.length = length;
    t.attack = 0.02f;
    t.decay = 0.15f;
    t.sustain = 0.7f;
    t.release = 0.08f;
    t.lowpass = lowpass;
    t.vibratoRate = 5.5f;
    t.vibratoDepth = vibratoDepth;
    return {at, pan, t};
}

float Hz(float note) { return engine::NoteToHz(note); }

// Notes by name, MIDI numbering (C4 = 60).
constexpr float C4 = 60, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71, C5 = 72, D5 = 74, E5 = 76,
                F5 = 77, G5 = 79, A5 = 81, B5 = 83, C6 = 84, D6 = 86, E6 = 88, G6 = 91, C7 = 96;

std::vector<ClipRecipe> MakeEffects() {
    std::vector<ClipRecipe> fx(SoundLibrary::SOUND_COUNT);
    auto at = [&](Configs::SOUND_INDEX i) -> ClipRecipe& { return fx[static_cast<int>(i)]; };
    using S = Configs::SOUND_INDEX;

    // A soft click: a tiny woody tock with a breath of noise on its edge.
    at(S::BUTTON_UI) = {"button_ui",
                        0.45f,
                        {Sweep(0.0f, Waveform::Sine, 1400, 700, 0.03f, 0.8f, 0.012f),
                         Noise(0.0f, 0.25f, 0.01f, 0.001f, 0.004f, 5000, 1500)}};

    // A dull thud: a low body blow with a muffled knock, no ring.
    at(S::CAR_IMPACT) = {"car_impact",
                         0.85f,
                         {Sweep(0.0f, Waveform::Sine, 140, 45, 0.12f, 1.0f, 0.09f),
                          Sweep(0.0f, Waveform::Triangle, 260, 110, 0.05f, 0.35f, 0.04f, 900),
                          Noise(0.0f, 0.5f, 0.06f, 0.001f, 0.03f, 700, 60)}};

    // A lid swinging open on a sparkle: a short whoosh up, then a rising glitter of bells.
    at(S::CHEST_OPEN) = {
        "chest_open",
        0.75f,
        {Noise(0.0f, 0.25f, 0.18f, 0.12f, 0.08f, 4000, 800),
         Sweep(0.0f, Waveform::Triangle, 300, 700, 0.18f, 0.2f, 0.1f, 2000),
         Bell(0.16f, Hz(C6), 0.35f, 0.25f, -0.3f), Bell(0.22f, Hz(E6), 0.32f, 0.25f, 0.3f),
         Bell(0.28f, Hz(G6), 0.3f, 0.3f, -0.2f), Bell(0.34f, Hz(C7), 0.3f, 0.4f, 0.2f)}};

    // A full vehicle pulls out: a happy two-note ding up a fourth.
    at(S::FULL_ITEM) = {"full_item",
                        0.7f,
                        {Mallet(0.0f, Hz(G5), 0.6f, 0.18f), Mallet(0.09f, Hz(C6), 0.6f, 0.3f),
                         Bell(0.09f, Hz(C7), 0.12f, 0.2f)}};

    // A sad falling "wah wah wah waaah" on a muted reed.
    at(S::FAIL_LEVEL) = {"fail_level",
                         0.8f,
                         {Voiced(0.0f, Waveform::Saw, Hz(G4), 0.28f, 0.5f, 900),
                          Voiced(0.34f, Waveform::Saw, Hz(G4 - 1), 0.28f, 0.5f, 850),
                          Voiced(0.68f, Waveform::Saw, Hz(G4 - 2), 0.28f, 0.5f, 800),
                          Voiced(1.02f, Waveform::Saw, Hz(G4 - 3), 0.75f, 0.5f, 700, 0.35f)}};

    // A passenger sits down: a tiny upward pop.
    at(S::FILL_BOT) = {"fill_bot",
                       0.4f,
                       {Sweep(0.0f, Waveform::Sine, 520, 980, 0.04f, 0.8f, 0.03f),
                        Sweep(0.0f, Waveform::Triangle, 1040, 1960, 0.04f, 0.15f, 0.02f)}};

    // The bar fills: a bright rising glide that lands on a chime.
    at(S::PROGRESS_FILL) = {"progress_fill",
                            0.65f,
                            {Sweep(0.0f, Waveform::Triangle, 440, 1760, 0.55f, 0.35f, 0.3f, 4000),
                             Sweep(0.0f, Waveform::Sine, 660, 2640, 0.55f, 0.15f, 0.3f),
                             Bell(0.55f, Hz(C6), 0.45f, 0.3f), Bell(0.55f, Hz(G6), 0.25f, 0.3f)}};

    // A booster granted: a quick magic shimmer up a pentatonic run.
    at(S::REWARD_HIDE) = {
        "reward_hide",
        0.7f,
        {Bell(0.00f, Hz(C5 + 12), 0.3f, 0.2f, -0.4f), Bell(0.05f, Hz(D5 + 12), 0.3f, 0.2f, -0.2f),
         Bell(0.10f, Hz(E5 + 12), 0.3f, 0.2f, 0.0f), Bell(0.15f, Hz(G5 + 12), 0.3f, 0.2f, 0.2f),
         Bell(0.20f, Hz(A5 + 12), 0.3f, 0.25f, 0.4f), Bell(0.25f, Hz(C7), 0.35f, 0.4f, 0.0f),
         Noise(0.0f, 0.06f, 0.35f, 0.05f, 0.2f, 12000, 6000)}};

    // The level starts over: a whoosh that lands with a pop and a little engine rev.
    at(S::SPAWN_CAR) = {"spawn_car",
                        0.75f,
                        {Noise(0.0f, 0.35f, 0.22f, 0.18f, 0.05f, 3000, 400),
                         Sweep(0.2f, Waveform::Sine, 300, 900, 0.05f, 0.6f, 0.05f),
                         Voiced(0.24f, Waveform::Saw, 75, 0.25f, 0.35f, 700, 1.5f)}};
    at(S::SPAWN_CAR).tones.back().tone.freqEnd = 130;
    at(S::SPAWN_CAR).tones.back().tone.vibratoRate = 22.0f;

    // The level is won: a rising brass fanfare, da-da-da-daaa, on a full major chord.
    at(S::WIN_LEVEL) = {
        "win_level",
        0.85f,
        {Voiced(0.00f, Waveform::Saw, Hz(C5), 0.12f, 0.45f, 2600, 0.0f, -0.2f),
         Voiced(0.15f, Waveform::Saw, Hz(E5), 0.12f, 0.45f, 2800, 0.0f, 0.2f),
         Voiced(0.30f, Waveform::Saw, Hz(G5), 0.12f, 0.45f, 3000, 0.0f, -0.2f),
         Voiced(0.45f, Waveform::Saw, Hz(C6), 0.85f, 0.5f, 3200, 0.15f),
         Voiced(0.45f, Waveform::Saw, Hz(G5), 0.85f, 0.3f, 2500, 0.15f, -0.4f),
         Voiced(0.45f, Waveform::Saw, Hz(E5), 0.85f, 0.3f, 2200, 0.15f, 0.4f),
         Voiced(0.45f, Waveform::Triangle, Hz(C4), 0.85f, 0.4f, 0),
         Noise(0.45f, 0.12f, 0.6f, 0.01f, 0.4f, 14000, 5000), Bell(0.45f, Hz(C7), 0.15f, 0.4f)}};

    // The portal opens: a swirling warp that rises over a low whoom.
    {
        ClipRecipe& r = at(S::TOOL_HOLE);
        r = {"tool_hole",
             0.75f,
             {Sweep(0.0f, Waveform::Sine, 180, 720, 0.6f, 0.5f, 0.4f),
              Sweep(0.0f, Waveform::Sine, 70, 50, 0.5f, 0.6f, 0.2f),
              Noise(0.0f, 0.12f, 0.5f, 0.2f, 0.2f, 2500, 500)}};
        r.tones[0].tone.vibratoRate = 9.0f;
        r.tones[0].tone.vibratoDepth = 1.5f;
        r.tones[0].tone.fmRatio = 0.5f;
        r.tones[0].tone.fmIndex = 1.5f;
    }

    // The colors shuffle: a quick rattle of blips hopping around.
    {
        ClipRecipe& r = at(S::TOOL_SHUFFLE);
        r = {"tool_shuffle", 0.65f, {}};
        const float hops[] = {C5, G5, E5, C6, D5, A5, F5, B5, G5, E6};
        for (int i = 0; i < 10; ++i) {
            ClipTone blip = Sweep(i * 0.045f, Waveform::Square, Hz(hops[i]), Hz(hops[i]) * 1.06f,
                                  0.03f, 0.3f, 0.025f, 3000);
            blip.pan = (i % 2) ? 0.35f : -0.35f;
            r.tones.push_back(blip);
        }
        r.tones.push_back(Noise(0.0f, 0.1f, 0.45f, 0.02f, 0.3f, 6000, 2000));
    }

    // A coin: the bright two-note chime everyone knows from a pocket of change.
    at(S::UPDATE_COIN) = {
        "update_coin",
        0.7f,
        {Bell(0.0f, Hz(B5 + 12), 0.35f, 0.06f), Bell(0.07f, Hz(E6 + 12), 0.45f, 0.3f),
         Mallet(0.0f, Hz(B5), 0.25f, 0.06f), Mallet(0.07f, Hz(E6), 0.3f, 0.25f)}};

    // The wheel lands on a prize: a jingle of bells up the chord and a sparkling trill.
    {
        ClipRecipe& r = at(S::WIN_LUCKY);
        r = {"win_lucky",
             0.8f,
             {Bell(0.00f, Hz(C6), 0.35f, 0.2f, -0.3f), Bell(0.08f, Hz(E6), 0.35f, 0.2f, 0.3f),
              Bell(0.16f, Hz(G6), 0.35f, 0.2f, -0.3f), Bell(0.24f, Hz(C7), 0.4f, 0.5f, 0.3f)}};
        for (int i = 0; i < 8; ++i)
            r.tones.push_back(Bell(0.32f + i * 0.06f, Hz((i % 2) ? E6 + 12 : G6 + 12), 0.18f, 0.12f,
                                   (i % 2) ? 0.4f : -0.4f));
        r.tones.push_back(Voiced(0.24f, Waveform::Triangle, Hz(C5), 0.6f, 0.3f, 0));
    }

    // The wheel spins: ratchet ticks that slow down as it coasts.
    {
        ClipRecipe& r = at(S::LOOP_SPIN);
        r = {"loop_spin", 0.6f, {}};
        float t = 0.0f, gap = 0.05f;
        for (int i = 0; t < 2.4f; ++i) {
            r.tones.push_back(
                Noise(t, 0.6f, 0.008f, 0.0005f, 0.004f, 9000, 2500, static_cast<uint32_t>(11 + i)));
            r.tones.push_back(Sweep(t, Waveform::Sine, 1800, 1500, 0.01f, 0.25f, 0.006f));
            t += gap;
            gap *= 1.06f;
        }
    }

    // A vehicle pulls away: a short engine rev with tyre hiss.
    {
        ClipRecipe& r = at(S::VEHICLE_MOVE);
        r = {"vehicle_move",
             0.5f,
             {Voiced(0.0f, Waveform::Saw, 70, 0.3f, 0.6f, 800, 1.2f),
              Noise(0.0f, 0.15f, 0.3f, 0.05f, 0.2f, 1500, 200)}};
        Tone& engine = r.tones[0].tone;
        engine.freqEnd = 120;
        engine.glide = 0.3f;
        engine.vibratoRate = 24.0f;
        engine.release = 0.15f;
    }

    // A friendly double "beep beep" on a two-tone horn.
    {
        ClipRecipe& r = at(S::HORN);
        r = {"horn", 0.75f, {}};
        for (float start : {0.0f, 0.2f})
            for (float hz : {392.0f, 494.0f}) {
                ClipTone beep = Voiced(start, Waveform::Square, hz, 0.12f, 0.35f, 2200);
                beep.tone.attack = 0.01f;
                beep.tone.sustain = 0.9f;
                beep.tone.release = 0.05f;
                beep.tone.duty = 0.35f;
                r.tones.push_back(beep);
            }
    }
    return fx;
}

}  // namespace

const std::vector<ClipRecipe>& SoundLibrary::EffectRecipes() {
    static const std::vector<ClipRecipe> recipes = MakeEffects();
    return recipes;
}

const std::shared_ptr<engine::AudioClip>& SoundLibrary::EffectClip(Configs::SOUND_INDEX index) {
    static std::vector<std::shared_ptr<engine::AudioClip>> clips(SOUND_COUNT);
    static const std::shared_ptr<engine::AudioClip> none;
    const int i = static_cast<int>(index);
    if (i < 0 || i >= SOUND_COUNT)
        return none;
    if (!clips[i])
        clips[i] = engine::RenderClip(EffectRecipes()[i]);
    return clips[i];
}
