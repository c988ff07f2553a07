#pragma once
// An offscreen framebuffer of a chosen size (color + depth, multisampled when the driver
// allows), for screenshots of any size and for render tests.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class RenderTarget {
  public:
    // Needs a current GL context. Nullptr with the reason in *error when the framebuffer
    // cannot be made.
    static std::unique_ptr<RenderTarget> Create(int width, int height, int samples = 4,
                                                std::string* error = nullptr);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes it the framebuffer draws go to.
    void Bind() const;
    // Back to the window's framebuffer.
    static void BindDefault();
    // The finished picture, RGBA, bottom row first.
    std::vector<uint8_t> ReadPixels();
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Samples() const { return samples_; }

  private:
    RenderTarget() = default;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    // Single-sampled copy a multisampled target is resolved into before reading.
    unsigned resolveFbo_ = 0, resolveColor_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
};

// RGBA pixels of the framebuffer bound for reading, bottom row first.
std::vector<uint8_t> ReadFramebuffer(int width, int height);

}  // namespace engine
