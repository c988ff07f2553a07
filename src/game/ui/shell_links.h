#pragma once
// What the interface shell asks of the rooms above it (the board, the home screen, the
// services) without knowing them. The links are installed from above where the scenes are built
// (GameLinks); each one not installed reads as "nothing there", so the shell also runs on its own.
#include <functional>
#include <string>

class ShellLinks {
  public:
    struct Links {
        // True while a level is being played and refuses taps (a move or a booster under way).
        std::function<bool()> boardRefusesTaps;
        // The home screen slides to its own shop page.
        std::function<void()> openHomeShop;
        // From the settings over a level: back home, or the level again.
        std::function<void()> goHome;
        std::function<void()> replayLevel;
        // The privacy question again, to change the answer.
        std::function<void()> openPrivacyForm;
        // An analytics event by name.
        std::function<void(const std::string&)> track;
    };

    static void Install(Links links);

    static bool BoardRefusesTaps();
    static void OpenHomeShop();
    static void GoHome();
    static void ReplayLevel();
    static void OpenPrivacyForm();
    static void Track(const std::string& eventName);

  private:
    static Links& Current();
};
