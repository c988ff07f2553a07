#pragma once
// A platform with no window and no devices, for tests, tools and replays. Time moves only when
// the caller advances it, and everything the game asked of the machine is recorded so a test
// can check it.
#include "engine/platform/platform.h"

#include <string>
#include <vector>

namespace engine {

class HeadlessPlatform : public Platform {
  public:
    explicit HeadlessPlatform(glm::ivec2 drawableSize = {540, 960});

    bool PumpEvents() override;
    void SwapBuffers() override { ++framesShown_; }
    glm::ivec2 DrawableSize() const override { return size_; }
    std::string SystemLanguage() const override { return language_; }
    bool OpenUrl(const std::string& url) override;
    bool Vibrate(int milliseconds) override;
    double Now() const override { return now_; }

    // --- driven by the caller ---
    void Advance(double seconds);
    void SetDrawableSize(glm::ivec2 size) { size_ = size; }
    void SetSystemLanguage(std::string name) { language_ = std::move(name); }
    // Pointer events delivered to engine::Input by the next PumpEvents, in order, the way a
    // window's events arrive (positions in pixels, origin bottom-left).
    void QueuePress(glm::vec2 position) { queued_.push_back({QueuedEvent::Press, position}); }
    void QueueRelease(glm::vec2 position) { queued_.push_back({QueuedEvent::Release, position}); }
    void QueueMove(glm::vec2 position) { queued_.push_back({QueuedEvent::Move, position}); }
    // The application losing or regaining the focus, or going to the background and back,
    // told to the current world by the next PumpEvents in the order queued (as a window
    // reports it).
    void QueueFocus(bool hasFocus) { queued_.push_back({QueuedEvent::Focus, {}, hasFocus}); }
    void QueuePause(bool paused) { queued_.push_back({QueuedEvent::Pause, {}, paused}); }
    // Makes the next PumpEvents report that the user quit.
    void RequestQuit() { quit_ = true; }
    // Pretends a vibration motor is present (vibrations are then recorded and succeed).
    void SetHasHaptics(bool has) { hasHaptics_ = has; }

    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
    const std::vector<int>& Vibrations() const { return vibrations_; }
    int FramesShown() const { return framesShown_; }

  private:
    struct QueuedEvent {
        enum Kind { Press, Release, Move, Focus, Pause } kind;
        glm::vec2 position;
        bool on = false;
    };

    glm::ivec2 size_;
    std::string language_ = "English";
    double now_ = 0.0;
    bool quit_ = false;
    bool hasHaptics_ = false;
    int framesShown_ = 0;
    std::vector<std::string> openedUrls_;
    std::vector<int> vibrations_;
    std::vector<QueuedEvent> queued_;
};

}  // namespace engine
