#include "engine/audio/audio_clip.h"

#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

AudioClip::~AudioClip() {
    // A quick-loaded chunk does not own its samples, so freeing it leaves samples_ alone; the
    // mixer stops any channel still playing it first.
    if (chunk_)
        Mix_FreeChunk(chunk_);
}

float AudioClip::Peak() const {
    int peak = 0;
    for (int16_t s : samples_)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak / 32768.0f;
}

float AudioClip::Rms() const {
    if (samples_.empty())
        return 0.0f;
    double sum = 0.0;
    for (int16_t s : samples_)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / samples_.size()) / 32768.0);
}

Mix_Chunk* AudioClip::Chunk() const {
    if (!chunk_ && !samples_.empty()) {
        auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples_.data()));
        chunk_ = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(samples_.size() * sizeof(int16_t)));
    }
    return chunk_;
}

}  // namespace engine
