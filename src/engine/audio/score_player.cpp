/*
 * Plays a score by turning its notes into events sorted by frame, then starting a SynthVoice for
 * each event as the play position reaches it. Render cuts the request into spans that stop at the
 * loop's end, and RenderSpan starts the due notes, mixes the sounding voices and moves the
 * position. Position, next event and sounding voices carry over between calls, so block sizes need
 * not match the beat grid.
 */
#include "engine/audio/score_player.h"

#include <algorithm>
#include <cmath>

namespace engine {

ScorePlayer::ScorePlayer(Score score, int sampleRate)
    : score_(std::move(score)), rate_(sampleRate) {
    framesPerBeat_ = 60.0 / std::max(1.0f, score_.bpm) * rate_;
    // At 120 bpm and 44100 Hz a beat is 22050 frames, so 16 beats make 352800. The minimum of 1
    // keeps the modulo below valid and lets Render always advance.
    loopFrames_ = std::max<int64_t>(1, std::llround(score_.loopBeats * framesPerBeat_));
    for (int i = 0; i < static_cast<int>(score_.notes.size()); ++i) {
        const ScoreNote& n = score_.notes[i];
        // Notes with a bad instrument index get no event, so Start can index instruments
        // unchecked.
        if (n.instrument < 0 || n.instrument >= static_cast<int>(score_.instruments.size()))
            continue;
        // Beats outside the loop wrap into it: in a 16-beat loop, beat 17 plays at 1 and beat -1
        // at 15.
        int64_t frame = std::llround(n.beat * framesPerBeat_) % loopFrames_;
        events_.push_back({frame < 0 ? frame + loopFrames_ : frame, i});
    }
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    playing_.reserve(64);
}

void ScorePlayer::Rewind() {
    position_ = 0;
    next_ = 0;
    playing_.clear();
}

void ScorePlayer::Start(int noteIndex, int64_t delay) {
    const ScoreNote& n = score_.notes[noteIndex];
    const Instrument& inst = score_.instruments[n.instrument];
    Tone tone = inst.tone;
    if (inst.pitched) {
        const float hz = NoteToHz(n.pitch);
        // Scales the glide's end by the same factor as its start: 440 to 220 played at 880 ends at
        // 440. This needs the old freq, so it comes before the overwrite.
        if (tone.freqEnd > 0.0f && tone.freq > 0.0f)
            tone.freqEnd *= hz / tone.freq;
        tone.freq = hz;
        tone.length = static_cast<float>(n.beats * framesPerBeat_ / rate_);
    }
    tone.gain *= n.velocity;
    // Each note's noise has its own seed, the same on every pass of the loop.
    tone.seed = tone.seed * 2654435761u + static_cast<uint32_t>(noteIndex) * 40503u + 1u;
    const float a = (std::clamp(inst.pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
    playing_.push_back(
        {SynthVoice(tone, rate_, delay), std::cos(a) * 1.41421356f, std::sin(a) * 1.41421356f});
}

// Expects a span that does not cross the loop's end, and adds to out, which Render has cleared.
void ScorePlayer::RenderSpan(float* out, int frames) {
    // Notes starting inside this span begin part-way into it.
    while (next_ < events_.size() && events_[next_].frame < position_ + frames) {
        Start(events_[next_].note, events_[next_].frame - position_);
        ++next_;
    }
    mono_.resize(frames);
    for (Playing& p : playing_) {
        std::fill(mono_.begin(), mono_.end(), 0.0f);
        p.voice.Render(mono_.data(), frames, score_.gain);
        for (int i = 0; i < frames; ++i) {
            out[i * 2] += mono_[i] * p.left;
            out[i * 2 + 1] += mono_[i] * p.right;
        }
    }
    playing_.erase(std::remove_if(playing_.begin(), playing_.end(),
                                  [](const Playing& p) { return p.voice.Finished(); }),
                   playing_.end());
    position_ += frames;
    if (position_ >= loopFrames_) {
        // Only the position and event index go back; playing_ is kept so ringing notes continue
        // into the next pass, whereas Rewind cuts them off.
        position_ = 0;
        next_ = 0;
    }
}

void ScorePlayer::Render(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    while (frames > 0) {
        // With 100 frames left in the loop, a request for 512 becomes spans of 100 and 412.
        const int span = static_cast<int>(std::min<int64_t>(frames, loopFrames_ - position_));
        RenderSpan(out, span);
        out += static_cast<size_t>(span) * 2;
        frames -= span;
    }
}

}  // namespace engine
