#pragma once
// How each booster looks wherever the interface shows it (the HUD buttons, the claim view, the
// offer's animations, the shop, the daily calendar, the wheel, the gift box): a round coloured
// button face with a darker lip and a white icon of the icon font on it. This table is the one
// place that decides it; the offer's rigs (content/rigs/tool_*.json) paint their badge from the
// same values, which a test holds them to.
#include <string>

namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui
namespace engine {
class Transform;
}

namespace ToolLook {

struct Look {
    unsigned face;
    unsigned lip;
    const char* icon;
};

// By TYPE_TOOL value (0..2); the shuffle's look for any other value.
const Look& Of(int idTool);
// A round pressable booster button of diameter size, centred in parent.
engine::ui::Button* Button(const std::string& name, engine::Transform* parent, int idTool,
                           float size);
// The same face and icon, not pressable, filling rect.
void Icon(engine::ui::RectTransform* rect, int idTool);

}  // namespace ToolLook
