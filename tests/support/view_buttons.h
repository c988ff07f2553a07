#pragma once
// Presses the buttons of an open stand-in view (or the offer view: its main way is a video
// watched to the end; the shop: its back button; the rating prompt: rate, and later) as a
// player would: waits until the view takes clicks, then taps the button through the pointer (so the
// tap meets the view's mask and panel like a real one).
class BoardSession;
class Popup;

namespace ViewButtons {

// False when the view is not open, has no such button, or never took clicks within 2 s.
bool PressMain(BoardSession& session, Popup* view);
bool PressClose(BoardSession& session, Popup* view);

}  // namespace ViewButtons
