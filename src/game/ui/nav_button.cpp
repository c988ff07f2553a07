/*
 * Shows a tab's selected state with a scale tween and an icon animation, and passes presses on to
 * the navigator. A press does not change the selection itself; that waits for a call to
 * ToggleSelect.
 */
#include "game/ui/nav_button.h"

#include "engine/object/game_object.h"
#include "engine/tween/tweens.h"
#include "game/core/configs.h"
#include "game/ui/sfx_manager.h"

using engine::Ease;
using engine::Tweens;

void NavButton::ToggleSelect(bool select) {
    _isSelect = select;
    _isSelected = select;
    // The selected state: the tab grows and rises a little, on real time.
    Tweens::KillAll(Transform());
    Tweens::Scale(Transform(), select ? kSelectedScale : 1.0f, 0.15f)
        .SetEase(Ease::OutBack)
        .SetUpdate(true);
    if (_previewAnim)
        _previewAnim(select ? "on" : "off");
}

void NavButton::OnClick() {
    if (SFXManager* sfx = SFXManager::Instance())
        sfx->PlaySound(Configs::SOUND_INDEX::BUTTON_UI, 1.0f);
    if (_navigate)
        _navigate(_index);
}
