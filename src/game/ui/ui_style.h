#pragma once
// The interface's look in one place: the palette and the few pieces every view is made of
// (warm panels with a rim and a soft shadow, ribbons, pressable buttons with a darker lip, the
// red round close button, bold outlined text, the coin and ticket icons). Sizes are in canvas
// units of the 720 x 1280 design frame.
#include <glm/glm.hpp>

#include <string>

namespace engine {
class Random;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace UiStyle {

glm::vec4 Hex(unsigned rgb, float alpha = 1.0f);
// The interface's own random source: sparks and icon scatter never draw from the board's.
engine::Random& Rng();

// Palette.
inline constexpr unsigned kPanel = 0xFFF8EC;
inline constexpr unsigned kPanelRim = 0xE9D9BF;
inline constexpr unsigned kRibbonBlue = 0x3E7BFA;
inline constexpr unsigned kRibbonOrange = 0xF7862A;
inline constexpr unsigned kRibbonPurple = 0x8E4EC6;
inline constexpr unsigned kPrimary = 0x3DB54A;
inline constexpr unsigned kPrimaryLip = 0x2A8A36;
inline constexpr unsigned kSecondary = 0x3E7BFA;
inline constexpr unsigned kSecondaryLip = 0x2B5BC7;
inline constexpr unsigned kClose = 0xE5484D;
inline constexpr unsigned kCloseLip = 0xB8373B;
inline constexpr unsigned kOutline = 0x2B2B3A;
inline constexpr unsigned kBody = 0x4A3F35;
inline constexpr unsigned kCoin = 0xF7CE2A;
inline constexpr unsigned kCoinRim = 0xC99A12;
inline constexpr unsigned kTicket = 0x1FC8D6;
inline constexpr unsigned kTicketRim = 0x15939E;

// Type sizes.
inline constexpr int kTitleSize = 60;
inline constexpr int kButtonSize = 46;
inline constexpr int kBodySize = 34;
inline constexpr int kCounterSize = 40;
inline constexpr float kTextOutline = 3.0f;

// What a touch target or a band keeps clear along the screen's sides.
inline constexpr float kEdgeMargin = 24.0f;

// An empty element under parent, pinned at anchor (its pivot there too) and offset by pos.
engine::ui::RectTransform* Box(const std::string& name, engine::Transform* parent, glm::vec2 anchor,
                               glm::vec2 pos, glm::vec2 size);
// An element filling its parent.
engine::ui::RectTransform* Fill(const std::string& name, engine::Transform* parent);
// A rounded image of one colour filling rect (no shadow, not a raycast target).
engine::ui::Image* Shape(engine::ui::RectTransform* rect, unsigned rgb, float radius,
                         float alpha = 1.0f);
// The warm panel: a rim, a soft shadow, and the warm face inside it. Returns the panel's rect.
engine::ui::RectTransform* Panel(engine::Transform* parent, glm::vec2 pos, glm::vec2 size);
// A saturated title ribbon across the top edge of a panel, with its title.
engine::ui::Text* Ribbon(engine::ui::RectTransform* panel, unsigned rgb, int titleId);
// Bold white text with the dark outline (or plain body text when bold is false).
engine::ui::Text* Label(engine::ui::RectTransform* rect, const std::string& text, int size,
                        bool bold = true);
// The same showing the text table's textId in the current language, following language changes.
engine::ui::Text* Label(engine::ui::RectTransform* rect, int textId, int size, bool bold = true);
// A pressable button: face on a darker lip, a bold label (none for a negative id), a press
// squash. The face's rect is the button's.
engine::ui::Button* PushButton(const std::string& name, engine::Transform* parent, glm::vec2 pos,
                               glm::vec2 size, unsigned face, unsigned lip, int labelId);
// A round pressable button with a white icon of the icon font on its face, centred in parent;
// iconShown (when given) says whether the font had the icon.
engine::ui::Button* RoundButton(const std::string& name, engine::Transform* parent, float size,
                                unsigned face, unsigned lip, const std::string& icon,
                                bool* iconShown = nullptr);
// The red round close button with a white cross, at the top right corner of a panel.
engine::ui::Button* CloseButton(engine::ui::RectTransform* panel);
// A white icon of the icon font filling rect ("close", "add"); false, with nothing added, when
// the font is missing (the caller then draws its own shape).
bool Icon(engine::ui::RectTransform* rect, const std::string& name);
// A gold coin with its darker rim, or a ticket, filling rect.
void CoinIcon(engine::ui::RectTransform* rect);
void TicketIcon(engine::ui::RectTransform* rect);

}  // namespace UiStyle
