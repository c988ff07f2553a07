#pragma once
// A looping piece of music written as notes on a beat grid, played through synth voices as it
// streams. Notes that ring past the loop's end carry on into its start, so the loop has no
// seam; after the first pass every pass is sample for sample the same.
#include "engine/audio/music_stream.h"
#include "engine/audio/synth_voice.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct Instrument {
    // The sound of one note; freq and freqEnd are replaced from the note's pitch (keeping
    // their ratio), length from the note's length.
    Tone tone;
    float pan = 0.0f;  // -1 left .. 1 right
    // Drums and other unpitched sounds keep the tone's own frequency and length.
    bool pitched = true;
};

struct ScoreNote {
    float beat = 0.0f;    // start, in beats from the loop's start
    float beats = 1.0f;   // held length in beats
    int instrument = 0;   // index into Score::instruments
    float pitch = 60.0f;  // MIDI note number
    float velocity = 1.0f;
};

struct Score {
    float bpm = 120.0f;
    float loopBeats = 16.0f;
    float gain = 0.5f;  // of the whole mix
    std::vector<Instrument> instruments;
    std::vector<ScoreNote> notes;
};

class ScorePlayer : public MusicStream {
  public:
    explicit ScorePlayer(Score score, int sampleRate = 44100);

    void Rewind() override;
    void Render(float* out, int frames) override;

    int64_t LoopFrames() const { return loopFrames_; }
    int64_t Position() const { return position_; }

  private:
    struct Event {
        int64_t frame;
        int note;
    };
    struct Playing {
        SynthVoice voice;
        float left, right;
    };
    void Start(int noteIndex, int64_t delay);
    void RenderSpan(float* out, int frames);

    Score score_;
    int rate_;
    double framesPerBeat_;
    int64_t loopFrames_;
    std::vector<Event> events_;  // sorted by frame
    size_t next_ = 0;
    int64_t position_ = 0;  // within the loop
    std::vector<Playing> playing_;
    std::vector<float> mono_;
};

}  // namespace engine
