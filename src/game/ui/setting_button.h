#pragma once
// One toggle of the settings view (music, sound, vibration or colour symbols): shows its setting's
// state from the store and flips it when pressed. The look has two states: the background takes the
// off or the on color and one of two objects shows (the "Off" or the "On" side of the switch).
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "game/core/configs.h"

#include <array>

namespace engine::ui {
class Image;
}

class SettingButton : public engine::Behaviour {
  public:
    // Authoring: which setting, the background image, its two colors (0 off, 1 on) and the
    // two state objects (0 shown when off, 1 when on).
    void SetState(Configs::SETTING_BUTTON state) { this->state = state; }
    void SetLook(engine::ui::Image* background, std::array<unsigned, 2> colors,
                 std::array<engine::GameObject*, 2> onOff);
    Configs::SETTING_BUTTON State() const { return state; }

    // Reads the setting and shows it.
    void CheckState();
    // The press: flips the setting, shows it, applies it (music starts or stops, a vibration
    // toggle buzzes 50 ms whatever its new state), then the button sound.
    void OnClickBtn();

    // What the look shows now.
    bool ShowsOn() const { return _shownOn; }
    // The current value of a setting.
    static bool IsOn(Configs::SETTING_BUTTON setting);

  private:
    void ChangeState(bool isOn);

    Configs::SETTING_BUTTON state = Configs::SETTING_BUTTON::MUSIC;
    engine::Handle<engine::ui::Image> _myBg;
    std::array<unsigned, 2> _listBgBtn{0x9A9AA6, 0x3DB54A};
    std::array<engine::Handle<engine::GameObject>, 2> _listTextOnOff;
    bool _shownOn = false;
};
