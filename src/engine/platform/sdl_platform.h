#pragma once
// The windowed platform: an SDL window with an OpenGL 3.3 core context (OpenGL ES 3.0 where
// desktop GL is missing), mouse and touch as the primary pointer, SDL haptics and the system
// locale. Works with SDL_VIDEODRIVER=offscreen (EGL, no display) for screenshots and tests.
#include "engine/platform/platform.h"

#include <memory>
#include <string>

struct SDL_Window;
struct _SDL_Haptic;

namespace engine {

struct WindowOptions {
    std::string title = "Tollberry";
    // Window size in screen points; the drawable may be larger on a high-DPI screen.
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool hidden = false;
    bool vsync = true;
    // Multisampling; dropped silently when the driver refuses it, and on a software
    // rasterizer unless multisampleInSoftware (it costs more than half the frame rate there).
    int samples = 4;
    bool multisampleInSoftware = false;
};

class SdlPlatform : public Platform {
  public:
    // Nullptr (with the reason in *error and in the log) when no window or GL context can be
    // made. The context is current on return.
    static std::unique_ptr<SdlPlatform> Create(const WindowOptions& options,
                                               std::string* error = nullptr);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool PumpEvents() override;
    void SwapBuffers() override;
    glm::ivec2 DrawableSize() const override;
    std::string SystemLanguage() const override;
    bool OpenUrl(const std::string& url) override;
    bool Vibrate(int milliseconds) override;
    double Now() const override;

    SDL_Window* Window() const { return window_; }
    // Queues a left-button press or release at a window point (origin top-left) through SDL's
    // own event queue, as a real click arrives: scripted runs and window tests tap this way.
    static void InjectMouseButton(bool down, glm::vec2 windowPoint);
    // True for an OpenGL ES context, false for desktop OpenGL.
    bool IsGles() const { return gles_; }
    // Samples per pixel of the window's framebuffer (0: no multisampling).
    int Samples() const { return samples_; }

  private:
    SdlPlatform() = default;
    // Window coordinates (points, origin top-left) to drawable pixels, origin bottom-left.
    glm::vec2 ToDrawable(float windowX, float windowY) const;
    void SyncScreenSize();
    // Window focus and minimizing, as the current world's application focus and pause.
    void OnWindowEvent(unsigned char event);
    void TellPause(bool paused);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    _SDL_Haptic* haptic_ = nullptr;
    bool gles_ = false;
    int samples_ = 0;
    bool hapticsInitialized_ = false;
    // The finger that drives the pointer; -1 while no finger is down.
    long long primaryFinger_ = -1;
    unsigned long long startCounter_ = 0;
};

}  // namespace engine
