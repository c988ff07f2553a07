#pragma once
// Names the services package shares with the game: the remote keys of the rating prompt and the
// attribution events of the rewarded-video flow.
namespace QuillfenSDK {

struct QF_Config {
    static constexpr const char* RATING_POPUP = "rating_popup";
    static constexpr const char* RATING_LOCATION = "rating_location";
    static constexpr const char* AF_REWARDED_AD_ELIGIBLE = "af_rewarded_ad_eligible";
    static constexpr const char* AF_REWARDED_API_CALLED = "af_rewarded_api_called";
    static constexpr const char* AF_REWARDED_AD_DISPLAYED = "af_rewarded_ad_displayed";
};

}  // namespace QuillfenSDK
