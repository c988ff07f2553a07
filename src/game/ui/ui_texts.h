#pragma once
// Every text the interface shell shows, in one place, so switching them to the localization
// table is one edit here.
namespace UiTexts {

// Followed by the name of the view a stand-in takes the place of.
inline constexpr const char* kStandsFor = "Stand-in for ";
inline constexpr const char* kWinTitle = "Level Complete!";
inline constexpr const char* kWinButton = "Next Level";
inline constexpr const char* kLoseTitle = "Level Failed";
inline constexpr const char* kLoseButton = "Retry";
inline constexpr const char* kToolTitle = "Special Offer";
inline constexpr const char* kToolButton = "Take It";
inline constexpr const char* kRateTitle = "Enjoying the game?";
inline constexpr const char* kRateButton = "Rate Us";
inline constexpr const char* kHardLevelTitle = "Hard Level!";
inline constexpr const char* kClaimToolTitle = "Free Boosters";
inline constexpr const char* kClaimToolButton = "Claim";
inline constexpr const char* kSettingTitle = "Settings";
inline constexpr const char* kSettingButton = "Resume";
inline constexpr const char* kRankTitle = "Ranking";
inline constexpr const char* kRankButton = "Close";
inline constexpr const char* kInternetTitle = "No Connection";
inline constexpr const char* kInternetButton = "Retry";
inline constexpr const char* kRewardTitle = "Reward Box";
inline constexpr const char* kRewardButton = "Open";
inline constexpr const char* kShopTitle = "Shop";
inline constexpr const char* kShopButton = "Back";

}  // namespace UiTexts
