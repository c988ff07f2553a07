#pragma once
// Names the services package shares with the game: the remote keys of the rating prompt and of
// fresh levels, and the attribution events of the rewarded-video flow.
namespace QuillfenSDK {

struct QF_Config {
    static constexpr const char* RATING_POPUP = "rating_popup";
    static constexpr const char* RATING_LOCATION = "rating_location";
    // On: levels past the campaign are made afresh from their number instead of looping.
    static constexpr const char* FRESH_LEVELS = "fresh_levels";
    static constexpr const char* AF_REWARDED_AD_ELIGIBLE = "af_rewarded_ad_eligible";
    static constexpr const char* AF_REWARDED_API_CALLED = "af_rewarded_api_called";
    static constexpr const char* AF_REWARDED_AD_DISPLAYED = "af_rewarded_ad_displayed";
};

}  // namespace QuillfenSDK
