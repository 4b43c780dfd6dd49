/*
 * Keeps the user's age in the stored preferences and checks its range on both reading and writing,
 * so a damaged value reads as no age given.
 */
#include "platform/rating/AgeGateController.h"

#include "ads/config/AdConfig.h"
#include "platform/core/PzLog.h"
#include "store/PzPlayerPrefs.h"

namespace pz {

int AgeGateController::GetUserAge() {
    const int age = data::PzPlayerPrefs::GetInt(Prefs_AgeGate_Age, 0);
    if (age >= 0 && age <= kMaxAge) return age;
    if (age != loggedBadAge_) {
        PzLog::Warning("AgeGateController: the stored age " + std::to_string(age) +
                       " is no age; asking again");
        loggedBadAge_ = age;
    }
    return 0;
}

void AgeGateController::SetUserAge(int age) {
    if (age < 0 || age > kMaxAge) {
        PzLog::Warning("AgeGateController: age " + std::to_string(age) + " refused");
        return;
    }
    data::PzPlayerPrefs::SaveInt(Prefs_AgeGate_Age, age);
}

bool AgeGateController::IsADForChild() {
    const int age = GetUserAge();
    const AdConfig* config = AdConfig::Instance();
    // Age 0 means not given and answers false. Without a configuration the limit is 18: 17 counts
    // as a child, 18 does not.
    return age != 0 && age < (config ? config->forChildAge : 18);
}

}  // namespace pz
