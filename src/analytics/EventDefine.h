/*
 * Holds event names and parts of names as compile-time strings, plus one lookup that builds a key
 * from an error number. The string values are what gets recorded, so editing one changes the
 * event, while renaming a constant does not. The Facebook and Firebase providers drop plain events
 * whose name contains ":", so a key from the lookup gets past neither.
 */
#pragma once
// The names of the library's own analytics events, as the services receive them.

#include <string>

namespace pz {

struct EventDefine {
    static constexpr const char* ADInterstitial = "ADInterstitial";
    static constexpr const char* ADBanner = "ADBanner";
    static constexpr const char* ADRewardVideo = "ADRewardVideo";
    // An action is the middle part of an ad event: GaAnalytics::OnAdEvent joins form, action and
    // type with colons, whereas FirebaseAnalytics makes the action a parameter name under the
    // form.
    static constexpr const char* AdActionRequest = "Request";
    static constexpr const char* AdActionLoaded = "Loaded";
    static constexpr const char* AdActionOpen = "Open";
    static constexpr const char* AdActionFail = "Fail";
    static constexpr const char* AdActionFinished = "Finished";
    static constexpr const char* AdActionClick = "Click";
    static constexpr const char* AD_RECOMMEND_QUIT = "AD_RECOMMEND_QUIT";
    static constexpr const char* AD_RECOMMEND_ICON = "AD_RECOMMEND_ICON";
    static constexpr const char* AD_RECOMMEND_INTERSTITIAL = "AD_RECOMMEND_INTERSTITIAL";
    static constexpr const char* Game_Day_2 = "day2_login";
    static constexpr const char* Game_Day_3 = "day3_login";
    static constexpr const char* Game_Day_4 = "day4_login";
    static constexpr const char* Game_Day_5 = "day5_login";
    static constexpr const char* Game_Day_6 = "day6_login";
    static constexpr const char* Game_Day_7 = "day7_login";
    static constexpr const char* Game_Day_14 = "day14_login";
    static constexpr const char* Game_Day_30 = "day30_login";
    static constexpr const char* Game_Day_60 = "day60_login";
    static constexpr const char* Game_Day_90 = "day90_login";
    static constexpr const char* First_Game_Start = "First_Game_Start";
    static constexpr const char* First_Game_Complete = "First_Game_Complete";
    // PzAppsFlyer::SendGameComplete builds its names for 5, 10, 15, 20 and 30 from the count, not
    // from these constants, so a changed value here has to be changed there too.
    static constexpr const char* Game_Complete_2 = "Game_Complete_2";
    static constexpr const char* Game_Complete_3 = "Game_Complete_3";
    static constexpr const char* Game_Complete_5 = "Game_Complete_5";
    static constexpr const char* Game_Complete_10 = "Game_Complete_10";
    static constexpr const char* Game_Complete_15 = "Game_Complete_15";
    static constexpr const char* Game_Complete_20 = "Game_Complete_20";
    static constexpr const char* Game_Complete_30 = "Game_Complete_30";
    // "Click" and "Finished" have the same text as the ad actions above, so the string alone does
    // not tell the two groups apart.
    static constexpr const char* RVEvent_Click = "Click";
    static constexpr const char* RVEvent_Show = "Show";
    static constexpr const char* RVEvent_Close = "Close";
    static constexpr const char* RVEvent_Watch = "Watch";
    static constexpr const char* RVEvent_Finished = "Finished";
    static constexpr const char* SdkError_Remoteconfig_Fetch = "Remoteconfig_Fetch";
    static constexpr const char* SdkError_ShowInti_Nofill = "ShowInti_Nofill";
    static constexpr const char* SdkError_ShowRewardVideo_Nofill = "ShowRewardVideo_Nofill";

    // The ad core's errors by their value (fetch_remoteconfig_error 1, interstitial_show_nofill 2,
    // rewardvideo_show_nofill 3): "SdkError:" and the error's name; "" for an error with no event.
    [[nodiscard]] static std::string SdkErrorEventKey(int error);
};

}  // namespace pz
