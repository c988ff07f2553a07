#include "game/meta/meta_look.h"

#include "engine/object/game_object.h"
#include "engine/ui/icon_font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/boosters/tool_look.h"
#include "game/ui/sfx_manager.h"
#include "game/ui/ui_style.h"

namespace MetaLook {

engine::ui::Image* Icon(engine::ui::RectTransform* rect, const std::string& name) {
    // Asked of the font, not of the sprite library: once a renderer has the icon's texture the
    // library has let its pixels go, and a look-up there would draw them again.
    engine::ui::IconFont& icons = engine::ui::IconFont::Shared();
    if (!icons.Available() || icons.Codepoint(name) == 0)
        return nullptr;
    engine::ui::RectTransform* iconRect = UiStyle::Fill("Icon", &rect->Transform());
    UiStyle::Icon(iconRect, name);
    return iconRect->GameObject()->GetComponent<engine::ui::Image>();
}

int ToolOf(Configs::TYPE_REWARD type) {
    switch (type) {
        case Configs::TYPE_REWARD::SHUFFLE: return static_cast<int>(Configs::TYPE_TOOL::SHUFFLE);
        case Configs::TYPE_REWARD::SORT: return static_cast<int>(Configs::TYPE_TOOL::SORT);
        case Configs::TYPE_REWARD::VIP_SLOT: return static_cast<int>(Configs::TYPE_TOOL::VIP_SLOT);
        default: return -1;
    }
}

void RewardPicture(engine::ui::RectTransform* rect, Configs::TYPE_REWARD type) {
    using R = Configs::TYPE_REWARD;
    if (type == R::COIN) {
        UiStyle::CoinIcon(rect);
        return;
    }
    if (type == R::TICKET) {
        UiStyle::TicketIcon(rect);
        return;
    }
    // A booster looks the same here as on its button in the level.
    ToolLook::Icon(rect, ToolOf(type));
}

void PlaySound(Configs::SOUND_INDEX sound) {
    if (auto* sfx = SFXManager::Instance())
        sfx->PlaySound(sound);
}

void PlayButtonSound() { PlaySound(Configs::SOUND_INDEX::BUTTON_UI); }

}  // namespace MetaLook
