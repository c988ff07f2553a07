#include "game/boosters/ui_hard_level.h"

#include "engine/object/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rig_graphic.h"

void UIHardLevel::SetParts(engine::ui::RigGraphic* skeleton, engine::ui::CanvasGroup* cv) {
    _skeleton = skeleton;
    _cv = cv;
}

void UIHardLevel::InitData() {
    engine::Transform& t = Transform();
    engine::Tweens::KillAll(t);
    if (_cv) {
        engine::Tweens::KillAll(_cv.Get());
        _cv->SetAlpha(1.0f);
    }
    if (_skeleton)
        _skeleton->SetAnimation(0, "animation", false);
    engine::Handle<UIHardLevel> self(this);
    // The hold is a tween of the banner's scale to the size it already has: a timer on real
    // time that dies with the banner.
    engine::Tweens::Scale(t, 1.0f, kHold).SetUpdate(true).OnComplete([self] {
        if (!self)
            return;
        engine::ui::CanvasGroup* cv = self->_cv.Get();
        if (!cv) {
            self->GameObject()->SetActive(false);
            return;
        }
        engine::Tweens::Fade(
            cv, [cv] { return cv->Alpha(); }, [cv](float a) { cv->SetAlpha(a); }, 0.0f, kFadeOut)
            .SetUpdate(true)
            .OnComplete([self] {
                if (self)
                    self->GameObject()->SetActive(false);
            });
    });
}
