/*
 * Holds the consent record in memory and stores it whole after each setter call; Init, run by the
 * constructor, falls back to the defaults when nothing usable is stored.
 */
#include "platform/rating/DataGDPRConfirm.h"

#include "store/PzPlayerPrefs.h"

namespace pz {

void DataGDPRConfirm::Init() {
    gdprConfirm = data::PzPlayerPrefs::LoadFromJson<GDPRConfirm>(GDPRConfirmName).value_or(GDPRConfirm{});
    Save();
}

void DataGDPRConfirm::Save() {
    data::PzPlayerPrefs::SaveJsonData(GDPRConfirmName, gdprConfirm);
}

void DataGDPRConfirm::SetGDPRFirstShow(bool first) {
    gdprConfirm.firstShow = first;
    Save();
}

void DataGDPRConfirm::SetGDPRAgreeState(bool agree) {
    gdprConfirm.agree = agree;
    Save();
}

}  // namespace pz
