#pragma once
// The texts of the interface shell's own views, by their ids in the text table, in one place.
#include "game/ui/text_id.h"

namespace UiTexts {

// Shown small on a stand-in view, before the name of the view it takes the place of. A note
// for testers that goes with the stand-ins, so it is not in the text table.
inline constexpr const char* kStandsFor = "Stand-in for ";

inline constexpr int kNone = -1;
inline constexpr int kRateTitle = TextId::RATE_TITLE;
inline constexpr int kRateBody = TextId::RATE_BODY;
inline constexpr int kRateButton = TextId::RATE;
inline constexpr int kShopTitle = TextId::SHOP;
inline constexpr int kShopButton = TextId::BACK;

}  // namespace UiTexts
