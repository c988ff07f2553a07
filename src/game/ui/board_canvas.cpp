/*
 * Pins labels and small pictures to places on the board by giving each element a WorldAnchor that
 * follows a transform. The elements are children of this object, which also carries the Canvas, so
 * they share one sort order. A label comes back ready styled; a pinned picture comes back as an
 * empty inner element for the caller to fill. Those inner elements are remembered, so a change of
 * the mask can dim them all later.
 */
#include "game/ui/board_canvas.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/world_anchor.h"
#include "game/ui/language.h"

namespace {
// Dark navy outline: reads on grass, snow, sand and asphalt alike.
const glm::vec4 kOutline{0.10f, 0.11f, 0.18f, 1.0f};
constexpr float kOutlineWidth = 5.0f;
}  // namespace

// Makes a new canvas on each call without looking for an existing one; Ensure looks first.
BoardCanvas* BoardCanvas::Create() {
    engine::GameObject* object = engine::GameObject::Create("BoardCanvas");
    object->AddComponent<engine::ui::Canvas>()->SetSortOrder(SORT_ORDER);
    return object->AddComponent<BoardCanvas>();
}

BoardCanvas* BoardCanvas::Ensure() {
    // Searched in the current world rather than taken from the cache, so a label never lands on
    // the canvas of another world that is still alive (tests run boards side by side).
    if (auto* existing = engine::World::Current().FindObjectOfType<BoardCanvas>())
        return existing;
    return Create();
}

engine::ui::Canvas* BoardCanvas::Canvas() const {
    return GameObject()->GetComponent<engine::ui::Canvas>();
}

engine::ui::Text* BoardCanvas::AddLabel(const std::string& name, engine::Transform* spot,
                                        int fontSize, glm::vec2 size, bool destroyWithSpot,
                                        glm::vec2 offset) {
    engine::GameObject* object = engine::GameObject::Create(name, &Transform());
    engine::ui::RectTransform::Of(object)->Place(glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.0f),
                                                 size);
    auto* text = object->AddComponent<engine::ui::Text>();
    text->SetFontSize(fontSize);
    text->SetBold(true);
    text->SetColor(glm::vec4(1.0f));
    text->SetOutline(kOutline, kOutlineWidth);
    text->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    // Text wider than `size` stays on one line, so a long translation runs past the box instead of
    // breaking.
    text->SetWrap(false);
    text->SetRaycastTarget(false);
    auto* anchor = object->AddComponent<engine::ui::WorldAnchor>();
    anchor->SetTarget(spot);
    anchor->SetOffset(offset);
    anchor->SetDestroyWithTarget(destroyWithSpot);
    return text;
}

engine::ui::RectTransform* BoardCanvas::AddPinned(const std::string& name, engine::Transform* spot,
                                                  glm::vec2 size, glm::vec2 offset) {
    engine::GameObject* object = engine::GameObject::Create(name, &Transform());
    engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(object);
    rect->Place(glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.0f), size);
    auto* anchor = object->AddComponent<engine::ui::WorldAnchor>();
    anchor->SetTarget(spot);
    anchor->SetOffset(offset);
    // The parts go on a child with its own fader: the anchor's own hides the whole element.
    engine::GameObject* shade = engine::GameObject::Create("Shade", &object->Transform());
    engine::ui::RectTransform::Of(shade)->Stretch(glm::vec2(0.0f), glm::vec2(0.0f));
    auto* group = shade->AddComponent<engine::ui::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    // A picture added while the mask is up must start dimmed, or it would stay bright until the
    // next SetMasked. A mask alpha of 0.7 leaves it at 0.3.
    group->SetAlpha(_masked ? 1.0f - _maskAlpha : 1.0f);
    // Kept as a handle, so SetMasked can pass over a fader that no longer exists.
    _shades.emplace_back(group);
    // The caller gets the inner element, not the pinned one: parts placed beside it would miss the
    // dimming.
    return engine::ui::RectTransform::Of(shade);
}

void BoardCanvas::SetMasked(bool masked, float maskAlpha) {
    // Stored as well as applied, because AddPinned reads both values for pictures made later.
    // Labels are not in the list and keep their full brightness.
    _masked = masked;
    _maskAlpha = maskAlpha;
    for (const auto& shade : _shades)
        if (engine::ui::CanvasGroup* group = shade.Get())
            group->SetAlpha(masked ? 1.0f - maskAlpha : 1.0f);
}

engine::ui::Text* BoardCanvas::AddLocalizedLabel(const std::string& name, engine::Transform* spot,
                                                 int textId, int fontSize, glm::vec2 size,
                                                 bool destroyWithSpot, glm::vec2 offset) {
    engine::ui::Text* text = AddLabel(name, spot, fontSize, size, destroyWithSpot, offset);
    // Language writes to the Text on its own object, so it is added after AddLabel has made one.
    // AddLabel sets no words; SetTextId brings them in at once.
    text->GameObject()->AddComponent<Language>()->SetTextId(textId);
    return text;
}
