/*
 * Keeps one settings switch in step with its value in UserData. CheckState reads the stored value
 * and a press flips it; both end in ChangeState, which changes the look and leaves the store
 * alone. A press stores the new value first and then lets the music, the buzz or the board react.
 */
#include "game/ui/setting_button.h"

#include "engine/object/game_object.h"
#include "engine/ui/image.h"
#include "game/core/event_manager.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"
#include "game/ui/sfx_manager.h"

#include <glm/glm.hpp>

namespace {
// Splits 0xRRGGBB into channels from 0 to 1 with full opacity: 0x3DB54A gives 61, 181 and 74 over
// 255, about 0.24, 0.71 and 0.29.
glm::vec4 Rgb(unsigned rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
            1.0f};
}
}  // namespace

// Stores the parts without redrawing; the look follows at the next CheckState or press.
void SettingButton::SetLook(engine::ui::Image* background, std::array<unsigned, 2> colors,
                            std::array<engine::GameObject*, 2> onOff) {
    _myBg = background;
    _listBgBtn = colors;
    _listTextOnOff = {onOff[0], onOff[1]};
}

bool SettingButton::IsOn(Configs::SETTING_BUTTON setting) {
    switch (setting) {
        case Configs::SETTING_BUTTON::MUSIC: return UserData::IsMusic();
        case Configs::SETTING_BUTTON::SOUND: return UserData::IsSound();
        case Configs::SETTING_BUTTON::VIBRATE: return UserData::IsVibrate();
        case Configs::SETTING_BUTTON::COLOR_SYMBOLS: return UserData::IsColorSymbols();
    }
    // Reached by a value outside the four settings, which reads as off.
    return false;
}

void SettingButton::CheckState() { ChangeState(IsOn(state)); }

void SettingButton::ChangeState(bool isOn) {
    _shownOn = isOn;
    if (engine::ui::Image* bg = _myBg.Get())
        bg->SetColor(Rgb(_listBgBtn[isOn ? 1 : 0]));
    // Index 0 is the off side: with isOn false, i = 0 gives false == false and shows, while i = 1
    // hides.
    for (int i = 0; i < 2; ++i)
        if (engine::GameObject* o = _listTextOnOff[i].Get())
            o->SetActive((i == 1) == isOn);
}

void SettingButton::OnClickBtn() {
    SFXManager* sfx = SFXManager::Instance();
    switch (state) {
        case Configs::SETTING_BUTTON::MUSIC:
            UserData::SetIsMusic(!UserData::IsMusic());
            ChangeState(UserData::IsMusic());
            // Called after the flag is stored, so the check finds the new value.
            if (sfx)
                sfx->CheckMusic();
            break;
        case Configs::SETTING_BUTTON::SOUND:
            UserData::SetIsSound(!UserData::IsSound());
            ChangeState(UserData::IsSound());
            break;
        case Configs::SETTING_BUTTON::VIBRATE: {
            const bool on = !UserData::IsVibrate();
            UserData::SetIsVibrate(on);
            ChangeState(on);
            // The toggle's own buzz, felt even as vibration goes off.
            Utils::VibrateDevice(50);
            break;
        }
        case Configs::SETTING_BUTTON::COLOR_SYMBOLS:
            UserData::SetIsColorSymbols(!UserData::IsColorSymbols());
            ChangeState(UserData::IsColorSymbols());
            // The board behind the settings shows or hides its symbols at once.
            EventManager::EmitEvent(EVENT_TYPE::COLOR_SYMBOLS_CHANGED);
            break;
    }
    // Comes after the switch, so a press on the sound toggle asks for this sound with its new
    // value already stored.
    if (sfx)
        sfx->PlaySound(Configs::SOUND_INDEX::BUTTON_UI);
}
