#pragma once
// Music made as it plays, a block at a time, so a long track never sits decoded in memory.
// Render runs on the audio thread while the device plays it; the device holds its lock around
// every call, so an implementation needs no locking of its own.
namespace engine {

class MusicStream {
  public:
    virtual ~MusicStream() = default;
    // Back to the first sample.
    virtual void Rewind() = 0;
    // Writes `frames` interleaved stereo frames of -1..1 into out (overwriting it). A looping
    // stream never runs out; one that ends writes silence.
    virtual void Render(float* out, int frames) = 0;
};

}  // namespace engine
