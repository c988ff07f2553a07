#pragma once
// Small pieces the meta game's views share: the pictures of the reward kinds, icons from the
// icon font when it is there, the sounds.
#include "game/core/configs.h"

#include <string>

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace MetaLook {

// The icon font's "icon/<name>" over rect, tinted white; nothing when the font is missing.
engine::ui::Image* Icon(engine::ui::RectTransform* rect, const std::string& name);
// The picture of a reward kind filling rect: the coin, the ticket, or the booster's round
// badge with its icon (ToolLook's, the same as on the level's buttons).
void RewardPicture(engine::ui::RectTransform* rect, Configs::TYPE_REWARD type);
// The booster (TYPE_TOOL value) a reward kind grants; -1 for coins and tickets.
int ToolOf(Configs::TYPE_REWARD type);
void PlayButtonSound();
void PlaySound(Configs::SOUND_INDEX sound);

}  // namespace MetaLook
