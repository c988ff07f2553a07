#pragma once
// Presses the main or the close button of an open view as a player would (the offer view's main
// way is a video watched to the end, the win view's the plain claim, the lose view's the retry
// and its close the way home, the shop's its back button, the rating prompt's rate and later):
// waits until the view and the button take presses, then taps the button through the pointer (so
// the tap meets the view's mask and panel like a real one).
class BoardSession;
class Popup;

namespace ViewButtons {

// False when the view is not open, has no such button, or never took clicks within 2 s.
bool PressMain(BoardSession& session, Popup* view);
bool PressClose(BoardSession& session, Popup* view);

}  // namespace ViewButtons
