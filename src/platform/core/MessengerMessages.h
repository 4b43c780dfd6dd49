#pragma once
// The names the in-house library broadcasts on the Messenger, with their arguments.

namespace pz {

inline constexpr const char* MESSAGE_ADCONFIG_READY = "MESSAGE_ADCONFIG_READY";
inline constexpr const char* MESSAGE_ADSDK_ADITEMS_READY = "MESSAGE_ADSDK_ADITEMS_READY";
inline constexpr const char* MESSAGE_ADSDK_EVENT = "MESSAGE_ADSDK_EVENT";  // the item, its AdEvent
inline constexpr const char* MESSAGE_ADSDK_ERROR_EVENT = "MESSAGE_ADSDK_ERROR_EVENT";  // an AdSdkError
inline constexpr const char* MESSAGE_REWARDED_VIDEO_COMPLETE = "MESSAGE_REWARDED_VIDEO_COMPLETE";
inline constexpr const char* MESSAGE_ANALYTICS_INIT = "MESSAGE_ANALYTICS_INIT";
inline constexpr const char* AD_ASSET_DOWNLOAD_COMPLETED = "AD_ASSET_DOWNLOAD_COMPLETED";  // a SelfAdAsset
// The ad value, the network name, the ad format.
inline constexpr const char* Msg_AdAdmob_OnPaidEvent = "Msg_AdAdmob_OnPaidEvent";

}  // namespace pz
