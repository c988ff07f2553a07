/*
 * Builds the hard-level popup and runs its timed announcement. Build makes the panel with a
 * ribbon, a badge rig and a hint, and InitData then plays the badge's animation and chains a hold
 * and a fade, the end of which deactivates the view. No button takes part, so the chain of
 * completion callbacks is what closes it.
 */
#include "game/boosters/hard_level_view.h"

#include "engine/object/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rig_graphic.h"
#include "engine/ui/text.h"
#include "game/boosters/ui_hard_level.h"
#include "game/ui/popup_builder.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_style.h"

namespace {
// The badge hangs 90 units below the top edge and ends at 90 + 320 = 410; the hint's top is at 560
// - 40 - 110 = 410. The two just meet, so a taller badge needs a taller panel.
constexpr glm::vec2 kPanelSize{600.0f, 560.0f};
constexpr glm::vec2 kBadgeSize{420.0f, 320.0f};
}  // namespace

engine::GameObject* HardLevelView::Build() {
    PopupParts parts = PopupBuilder::Make("HardLevelView", kPanelSize);
    auto* view = parts.root->AddComponent<HardLevelView>();
    PopupBuilder::Wire(view, parts);
    UiStyle::Ribbon(parts.face, UiStyle::kRibbonPurple, TextId::HARD_LEVEL);

    engine::ui::RectTransform* badge =
        UiStyle::Box("Skeleton", &parts.face->Transform(), glm::vec2(0.5f, 1.0f),
                     glm::vec2(0.0f, -90.0f), kBadgeSize);
    badge->SetPivot(glm::vec2(0.5f, 1.0f));
    view->_skeleton = badge->GameObject()->AddComponent<engine::ui::RigGraphic>();
    view->_skeleton->SetRig(UIHardLevel::RIG);

    engine::ui::RectTransform* hint =
        UiStyle::Box("Hint", &parts.face->Transform(), glm::vec2(0.5f, 0.0f),
                     glm::vec2(0.0f, 40.0f), glm::vec2(kPanelSize.x - 80.0f, 110.0f));
    hint->SetPivot(glm::vec2(0.5f, 0.0f));
    engine::ui::Text* text =
        UiStyle::Label(hint, TextId::HARD_LEVEL_HINT, UiStyle::kBodySize + 2, false);
    text->SetBestFit(true, 24, UiStyle::kBodySize + 2);
    return parts.root;
}

void HardLevelView::InitData() {
    engine::ui::CanvasGroup* panel = Panel();
    // A finished run leaves the panel at alpha 0, so a view shown again would stay invisible
    // without this.
    if (panel)
        panel->SetAlpha(1.0f);
    if (_skeleton)
        _skeleton->SetAnimation(0, "animation", false);
    // The callbacks hold a handle instead of the bare pointer, and each tests it before touching
    // the view, which may be gone by then.
    engine::Handle<HardLevelView> self(this);
    // The hold is a tween of the view's own scale to the size it already has: it times the
    // banner on real time and dies with the view.
    Track(engine::Tweens::Scale(Transform(), 1.0f, kHold)).OnComplete([self] {
        if (!self)
            return;
        // With no panel there is no fade whose end could close the view, so it closes right after
        // the hold.
        if (!self->Panel()) {
            self->GameObject()->SetActive(false);
            return;
        }
        self->FadePanel(0.0f, kFadeOut).OnComplete([self] {
            if (self)
                self->GameObject()->SetActive(false);
        });
    });
}
