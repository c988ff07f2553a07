/*
 * Handles one language button of the picker: its tick and its press. Init must supply the host or
 * the list before a press can close the picker, and the host is preferred when both are set.
 */
#include "game/ui/btn_localize.h"

#include "engine/object/game_object.h"
#include "game/core/user_data.h"
#include "game/ui/localization.h"
#include "game/ui/sfx_manager.h"
#include "game/ui/view_language.h"

void BtnLocalize::SetTick(engine::GameObject* tick) { _tick = tick; }

// Kept as plain pointers, not handles, so both objects must outlive their use here.
void BtnLocalize::Init(LanguagePickerHost* st, ViewLanguage* viewLanguage) {
    _settings = st;
    viewlg = viewLanguage;
}

void BtnLocalize::SetActiveTick(bool isActive) {
    if (_tick)
        _tick->SetActive(isActive);
}

bool BtnLocalize::IsTickShown() const { return _tick && _tick->ActiveSelf(); }

void BtnLocalize::OnclickLocalize() {
    if (SFXManager* sfx = SFXManager::Instance())
        sfx->PlaySound(Configs::SOUND_INDEX::BUTTON_UI, 1.0f);
    // The picker closes first, so the language change below refreshes only what stays open.
    if (_settings)
        _settings->ShowViewLanguage(false);
    else if (viewlg)
        viewlg->GameObject()->SetActive(false);
    UserData::SetLanguageId(static_cast<int>(_type_Country));
    if (_settings)
        _settings->SetTextLocalize();
    if (viewlg)
        viewlg->SwapTarget(this);
    // Announced last, once the stored id, the host's text and the tick all agree.
    Localization::Get()->ChangeLanguage(UserData::LanguageId());
}
