#pragma once
// What "MESSAGE_ADSDK_ERROR_EVENT" carries. Stored and sent as its integer value.

namespace pz {

enum class AdSdkError {
    undefine = 0,
    fetch_remoteconfig_error = 1,
    interstitial_show_nofill = 2,
    rewardvideo_show_nofill = 3,
    rewardinti_show_nofill = 4,
};

}  // namespace pz
