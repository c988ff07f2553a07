#pragma once
// Every view of the game, registered under its "Popups/..." path for the interface manager to
// open. It sits where the scenes are built because it names views of every room: the shell's
// own (settings), the connection watch's, the boosters' and the meta game's.
class GameViews {
  public:
    // Registers them all and keeps the list installed (RegisterGameViews puts it back). Cheap to
    // call again.
    static void Install();
};
