#pragma once
// The texts of the interface shell's own views, by their ids in the text table, in one place.
#include "game/ui/text_id.h"

namespace UiTexts {

// Shown small on a stand-in view, before the name of the view it takes the place of. A note
// for testers that goes with the stand-ins, so it is not in the text table.
inline constexpr const char* kStandsFor = "Stand-in for ";

inline constexpr int kNone = -1;
inline constexpr int kWinTitle = TextId::GREAT_JOB;
inline constexpr int kWinButton = TextId::NEXT;
inline constexpr int kLoseTitle = TextId::SO_CLOSE;
inline constexpr int kLoseBody = TextId::RETRY_FREE;
inline constexpr int kLoseButton = TextId::RETRY;
inline constexpr int kRateTitle = TextId::RATE_TITLE;
inline constexpr int kRateBody = TextId::RATE_BODY;
inline constexpr int kRateButton = TextId::RATE;
inline constexpr int kSettingTitle = TextId::SETTINGS;
inline constexpr int kSettingButton = TextId::CLOSE;
inline constexpr int kRankTitle = TextId::RANKING;
inline constexpr int kRankButton = TextId::CLOSE;
inline constexpr int kInternetTitle = TextId::NO_CONNECTION;
inline constexpr int kInternetBody = TextId::NO_CONNECTION_BODY;
inline constexpr int kInternetButton = TextId::RETRY;
inline constexpr int kRewardTitle = TextId::GIFT_BOX;
inline constexpr int kRewardButton = TextId::CLAIM;
inline constexpr int kShopTitle = TextId::SHOP;
inline constexpr int kShopButton = TextId::BACK;

}  // namespace UiTexts
