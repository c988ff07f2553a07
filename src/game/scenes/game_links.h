#pragma once
// Connects the interface shell to the rooms above it (ShellLinks): the board's game controller,
// the home screen and the services.
class GameLinks {
  public:
    static void Install();
};
