#include "game/meta/meta_look.h"

#include "engine/object/game_object.h"
#include "engine/ui/icon_font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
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

unsigned ToolColor(Configs::TYPE_REWARD type) {
    switch (type) {
        case Configs::TYPE_REWARD::SHUFFLE: return 0x8E4EC6;
        case Configs::TYPE_REWARD::SORT: return 0x3E7BFA;
        default: return 0xF7862A;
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
    const float r = rect->Size().x * 0.5f;
    UiStyle::Shape(rect, ToolColor(type), r)
        ->SetShadow(glm::vec4(0.0f, 0.0f, 0.0f, 0.2f), glm::vec2(0.0f, -4.0f), 6.0f);
    engine::ui::RectTransform* inner = UiStyle::Fill("Badge", &rect->Transform());
    inner->Stretch(glm::vec2(r * 0.32f), glm::vec2(-r * 0.32f));
    Icon(inner, type == R::SHUFFLE ? "shuffle" : type == R::SORT ? "sort" : "vip");
}

void PlaySound(Configs::SOUND_INDEX sound) {
    if (auto* sfx = SFXManager::Instance())
        sfx->PlaySound(sound);
}

void PlayButtonSound() { PlaySound(Configs::SOUND_INDEX::BUTTON_UI); }

}  // namespace MetaLook
