#pragma once
// Taps the interface the way a player does: waits until a button can be pressed (shown,
// interactable, its view done opening), checks that the button is what lies on top at its
// on-screen centre, then presses and releases there through the pointer, so the press goes
// through the event system, the views' masks and the board's "over the interface" test like a
// finger's. Used by the headless runs that play the game through its views.
#include <string>

class BoardSession;
class Popup;
namespace engine::ui {
class Button;
}

class InterfaceTaps {
  public:
    explicit InterfaceTaps(BoardSession& session) : session_(session) {}

    // False (with the reason in Failure()) when the button never became pressable within
    // maxSeconds of frames, or something else lies over it.
    bool Tap(engine::ui::Button* button, const std::string& what, double maxSeconds = 10.0);
    // A press and release at a screen pixel (origin bottom-left).
    void TapAt(float x, float y);

    // Answers the privacy question (accept) when it is open or opens within maxWallSeconds of
    // real time (its opening waits on the services' worker thread); false when it never came.
    bool AnswerConsent(double maxWallSeconds);
    // Watches the rewarded test video that is opening to its end and closes it.
    bool WatchVideo();

    const std::string& Failure() const { return failure_; }

  private:
    bool Fail(const std::string& why);

    BoardSession& session_;
    std::string failure_;
};
