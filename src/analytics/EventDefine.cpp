/*
 * Turns an ad-core error number into an event key, so 2 gives "SdkError:ShowInti_Nofill", while a
 * number outside 1 to 3 gives an empty string.
 */
#include "analytics/EventDefine.h"

namespace pz {

std::string EventDefine::SdkErrorEventKey(int error) {
    const char* name = nullptr;
    switch (error) {
        case 1:
            name = SdkError_Remoteconfig_Fetch;
            break;
        case 2:
            name = SdkError_ShowInti_Nofill;
            break;
        case 3:
            name = SdkError_ShowRewardVideo_Nofill;
            break;
        default:
            return "";
    }
    return std::string("SdkError:") + name;
}

}  // namespace pz
