#pragma once
// A localized picture (a title drawn as art, a flag): shows the sprite of the current language
// on the Image of its object, at the sprite's own size, refreshed whenever it is enabled and on
// every UPDATE_LANGUAGE while enabled.
#include "engine/object/component.h"
#include "engine/object/handle.h"

#include <string>
#include <vector>

namespace engine::ui {
class Image;
}

class LanguageUI : public engine::Behaviour {
  public:
    // One sprite name per language id (authoring).
    void SetSprites(std::vector<std::string> sprites) { _sprite = std::move(sprites); }
    const std::vector<std::string>& Sprites() const { return _sprite; }

    void UpdateLanguage();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<std::string> _sprite;
    engine::Handle<engine::ui::Image> _icSprite;
};
