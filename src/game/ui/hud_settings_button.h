#pragma once
// The gear button of a level's HUD, at the top right below a phone's notch: it opens the
// settings over the board (music, sound, vibration, language, privacy, home and replay). It
// sits on a canvas of the gameplay scene, so it goes with the scene, under the interface's
// popups and currency display.
#include "engine/object/component.h"

class HudSettingsButton : public engine::Behaviour {
  public:
    // Between the board's labels and the interface root.
    static constexpr int SORT_ORDER = 50;

    // Builds the HUD canvas with the button on it.
    static HudSettingsButton* Create();

    void OnClick();
};
