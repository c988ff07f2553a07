/*
 * Builds the hard-level banner and runs it on a timer. Build lays out a ribbon, a body text and a
 * note on the popup's face. InitData then chains two tracked tweens, the hold and the fade, and
 * the last one deactivates the object, 3.25 seconds after the start.
 */
#include "game/ui/hard_level_placeholder.h"

#include "engine/object/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/popup_builder.h"
#include "game/ui/ui_style.h"
#include "game/ui/ui_texts.h"

engine::GameObject* HardLevelPlaceholder::Build() {
    // The texts below are 80 units narrower than this, 520 wide, which leaves 40 on each side.
    constexpr glm::vec2 kSize{600.0f, 300.0f};
    PopupParts parts = PopupBuilder::Make("HardLevelView", kSize);
    auto* view = parts.root->AddComponent<HardLevelPlaceholder>();
    PopupBuilder::Wire(view, parts);
    UiStyle::Ribbon(parts.face, UiStyle::kRibbonPurple, UiTexts::kHardLevelTitle);
    engine::ui::RectTransform* detail =
        UiStyle::Box("Detail", &parts.face->Transform(), glm::vec2(0.5f), glm::vec2(0.0f, -30.0f),
                     glm::vec2(kSize.x - 80.0f, 140.0f));
    UiStyle::Label(detail, UiTexts::kHardLevelBody, UiStyle::kBodySize, false);
    engine::ui::RectTransform* note =
        UiStyle::Box("Note", &parts.face->Transform(), glm::vec2(0.5f, 0.0f),
                     glm::vec2(0.0f, 30.0f), glm::vec2(kSize.x - 80.0f, 32.0f));
    UiStyle::Label(note, std::string(UiTexts::kStandsFor) + "HardLevelView", 22, false)
        ->SetColor(UiStyle::Hex(UiStyle::kBody, 0.6f));
    return parts.root;
}

void HardLevelPlaceholder::InitData() {
    // Set back to full because an earlier run ends with the panel faded to 0.
    engine::ui::CanvasGroup* panel = Panel();
    if (panel)
        panel->SetAlpha(1.0f);
    engine::Handle<HardLevelPlaceholder> self(this);
    // The hold is a tween of the view's own scale to the size it already has: it times the
    // banner on real time and dies with the view.
    Track(engine::Tweens::Scale(Transform(), 1.0f, kHold)).OnComplete([self] {
        // The callbacks test the handle first, since the view may be gone by the time they run.
        if (!self)
            return;
        // Fetched again after the hold instead of kept from the start. With no panel to fade, the
        // view closes right away.
        engine::ui::CanvasGroup* group = self->Panel();
        if (!group) {
            self->GameObject()->SetActive(false);
            return;
        }
        self->Track(engine::Tweens::Fade(
                        group, [group] { return group->Alpha(); },
                        [group](float a) { group->SetAlpha(a); }, 0.0f, kFadeOut))
            .OnComplete([self] {
                if (self)
                    self->GameObject()->SetActive(false);
            });
    });
}
