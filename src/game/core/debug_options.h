#pragma once
// Whether this run was started with --debug: testers' inputs (the HUD's level field and theme
// picker) are built only then. Set once by the program before the first scene loads.
class DebugOptions {
  public:
    static bool Enabled() { return enabled; }
    static void SetEnabled(bool value) { enabled = value; }

  private:
    static inline bool enabled = false;
};
