#pragma once
// A short sound held whole in memory: 16-bit stereo frames at the output rate, ready to hand
// to the mixer as they are. Effects are clips; music is streamed instead (MusicStream).
#include <cstdint>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioClip {
  public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    AudioClip() = default;
    // samples: interleaved left/right.
    AudioClip(std::string name, std::vector<int16_t> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    const std::vector<int16_t>& Samples() const { return samples_; }
    int64_t Frames() const { return static_cast<int64_t>(samples_.size()) / kChannels; }
    double Seconds() const { return static_cast<double>(Frames()) / kSampleRate; }

    // Largest absolute sample, 0..1.
    float Peak() const;
    // Root mean square over every sample, 0..1.
    float Rms() const;

    // The mixer's view of the samples, made on first use (the device must be open). The clip
    // keeps the samples; the chunk only points at them.
    Mix_Chunk* Chunk() const;

  private:
    std::string name_;
    std::vector<int16_t> samples_;
    mutable Mix_Chunk* chunk_ = nullptr;
};

}  // namespace engine
