/*
 * Swaps the sprite of an Image for the one listed under the current language id and resizes the
 * object to fit it. Enabling the component and the language event both lead to UpdateLanguage.
 */
#include "game/ui/language_ui.h"

#include "engine/object/game_object.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/event_manager.h"
#include "game/ui/localization.h"

void LanguageUI::OnEnable() {
    _icSprite = GameObject()->GetComponent<engine::ui::Image>();
    EventManager::OnUpdateLanguage.Add(this, &LanguageUI::UpdateLanguage);
    UpdateLanguage();
}

void LanguageUI::OnDisable() {
    EventManager::OnUpdateLanguage.Remove(this, &LanguageUI::UpdateLanguage);
}

void LanguageUI::UpdateLanguage() {
    if (!_icSprite)
        _icSprite = GameObject()->GetComponent<engine::ui::Image>();
    const size_t id = static_cast<size_t>(Localization::CurrentLanguageId());
    // A list shorter than the number of languages leaves the picture as it was for the ids it
    // lacks: with two sprites, id 3 changes nothing.
    if (!_icSprite || id >= _sprite.size())
        return;
    _icSprite->SetSprite(_sprite[id]);
    // Native size: one sprite pixel per canvas unit. A sprite not drawn yet keeps the size.
    if (const engine::SpriteImage* image = engine::SpriteLibrary::Shared().Find(_sprite[id]))
        engine::ui::RectTransform::Of(GameObject())
            ->SetSizeDelta(
                glm::vec2(static_cast<float>(image->width), static_cast<float>(image->height)));
}
