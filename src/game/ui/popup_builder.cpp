/*
 * Creates the object tree of a view and hands its parts to the Popup component. Make comes first,
 * then the caller adds its component to parts.root, and Wire gives that component the rectangle,
 * mask and panel the animations need.
 */
#include "game/ui/popup_builder.h"

#include "engine/object/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/popup.h"
#include "game/ui/ui_style.h"

PopupParts PopupBuilder::Make(const std::string& name, glm::vec2 panelSize) {
    PopupParts parts;
    parts.root = engine::GameObject::Create(name);
    parts.rect = engine::ui::RectTransform::Of(parts.root);
    parts.rect->Stretch();

    engine::ui::RectTransform* mask = UiStyle::Fill("Mask", &parts.root->Transform());
    parts.mask = mask->GameObject()->AddComponent<engine::ui::Image>();
    parts.mask->SetColor(glm::vec4(0.0f, 0.0f, 0.0f, 0.0f));
    parts.mask->SetRaycastTarget(true);

    engine::ui::RectTransform* panel = UiStyle::Fill("Panel", &parts.root->Transform());
    parts.panel = panel->GameObject()->AddComponent<engine::ui::CanvasGroup>();
    // Both sides must be positive: a size of {600, 0} gives no face either, and parts.face stays
    // null.
    if (panelSize.x > 0.0f && panelSize.y > 0.0f)
        parts.face = UiStyle::Panel(&panel->Transform(), glm::vec2(0.0f), panelSize);
    return parts;
}

void PopupBuilder::Wire(Popup* view, const PopupParts& parts) {
    view->SetParts(parts.rect, parts.mask, parts.panel);
}
