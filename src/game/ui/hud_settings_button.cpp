/*
 * Builds a canvas holding the round settings button and passes its click to the UIManager. The
 * canvas is scaled by the same rule as the interface root, so sizes and offsets in both match on
 * screen.
 */
#include "game/ui/hud_settings_button.h"

#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/interface_root.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_style.h"

namespace {

// With the corner offset below, the button's centre lies 62 + 48 = 110 units from the top. The
// currency pills have theirs at 72 + 38 = 110.
constexpr float kSize = 96.0f;
// In line with the currency pills: below the notch, 24 units in from the edge.
constexpr glm::vec2 kCorner{-24.0f, -62.0f};

}  // namespace

HudSettingsButton* HudSettingsButton::Create() {
    engine::GameObject* object = engine::GameObject::Create("GameHud");
    auto* canvas = object->AddComponent<engine::ui::Canvas>();
    InterfaceRoot::ScaleLikeTheInterface(canvas);
    canvas->SetSortOrder(SORT_ORDER);
    auto* hud = object->AddComponent<HudSettingsButton>();
    engine::ui::Button* button =
        UiStyle::RoundButton("BtnSetting", &object->Transform(), kSize, UiStyle::kSecondary,
                             UiStyle::kSecondaryLip, "settings");
    engine::ui::RectTransform::Of(button->GameObject())
        ->Place(glm::vec2(1.0f), glm::vec2(1.0f), kCorner, glm::vec2(kSize));
    engine::Handle<HudSettingsButton> handle(hud);
    button->onClick.AddListener([handle] {
        if (handle)
            handle->OnClick();
    });
    return hud;
}

void HudSettingsButton::OnClick() {
    // With no manager the press does nothing.
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSetting();
}
