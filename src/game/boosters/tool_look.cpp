/*
 * Turns a booster's table row, two colours and an icon name, into a badge, either as a pressable
 * button or as plain shapes built into a given rectangle.
 */
#include "game/boosters/tool_look.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_style.h"

namespace ToolLook {

namespace {
// Shuffle blue, sort teal (the queue's colour in the interface), VIP a warm gold with a star.
constexpr Look kLooks[3] = {{0x3E7BFA, 0x2B5BC7, "shuffle"},
                            {0x17B3C1, 0x0F8691, "low_priority"},
                            {0xF0A020, 0xB8740C, "star"}};
}  // namespace

const Look& Of(int idTool) { return kLooks[idTool >= 0 && idTool < 3 ? idTool : 0]; }

engine::ui::Button* Button(const std::string& name, engine::Transform* parent, int idTool,
                           float size) {
    const Look& look = Of(idTool);
    return UiStyle::RoundButton(name, parent, size, look.face, look.lip, look.icon);
}

void Icon(engine::ui::RectTransform* rect, int idTool) {
    const Look& look = Of(idTool);
    // Half the width serves as the corner radius, so rect must be square and already sized here to
    // come out round.
    const float r = rect->Size().x * 0.5f;
    UiStyle::Shape(rect, look.lip, r)
        ->SetShadow(UiStyle::Hex(0x000000, 0.25f), glm::vec2(0.0f, -6.0f), 8.0f);
    engine::ui::RectTransform* face = UiStyle::Fill("Face", &rect->Transform());
    // Raises the face's bottom edge so the lip shows beneath it: a rect 100 wide has r = 50 and
    // leaves a strip of 6.
    face->Stretch(glm::vec2(0.0f, r * 0.12f), glm::vec2(0.0f));
    UiStyle::Shape(face, look.face, r);
    engine::ui::RectTransform* glyph = UiStyle::Box("Icon", &face->Transform(), glm::vec2(0.5f),
                                                    glm::vec2(0.0f), glm::vec2(r * 1.3f));
    UiStyle::Icon(glyph, look.icon);
}

}  // namespace ToolLook
