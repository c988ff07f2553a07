#pragma once
// What the game asks of the machine it runs on: events and the pointer, the drawable surface,
// the clock, the system language, a browser and the vibration motor. The windowed game runs on
// SdlPlatform; tests, tools and replays run the same code on HeadlessPlatform.
#include <glm/glm.hpp>

#include <string>

namespace engine {

class Platform {
  public:
    virtual ~Platform() = default;

    // Handles the pending window and input events: clears last frame's pointer edges, feeds
    // engine::Input and keeps the current world's screen size equal to the drawable size.
    // False once the user asked to quit.
    virtual bool PumpEvents() = 0;
    // Shows the frame just drawn (nothing to do without a window).
    virtual void SwapBuffers() = 0;
    // Size in pixels of the surface the renderer draws to.
    virtual glm::ivec2 DrawableSize() const = 0;
    // The user's preferred language as an English name ("English", "Vietnamese", "Russian",
    // "Spanish", "Portuguese", ...), "Unknown" when the system does not say or the language is
    // not one we can name.
    virtual std::string SystemLanguage() const = 0;
    // Opens a web page in the user's browser; false when that failed.
    virtual bool OpenUrl(const std::string& url) = 0;
    // Buzzes the device for this many milliseconds (the game's "intensity" is a length);
    // false on a device without haptics.
    virtual bool Vibrate(int milliseconds) = 0;
    // Seconds since the platform started, never going backwards.
    virtual double Now() const = 0;
};

}  // namespace engine
