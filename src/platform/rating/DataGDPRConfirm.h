#pragma once
// The stored consent answer. The consent dialog (opened once, through the ad library) writes it; the
// host reads it through GetGDPRAgreeState.

#include "platform/core/Singleton.h"
#include "platform/rating/GDPRConfirm.h"

namespace pz {

class DataGDPRConfirm : public Singleton<DataGDPRConfirm> {
  public:
    static constexpr const char* GDPRConfirmName = "GDPRConfirm";

    GDPRConfirm gdprConfirm;

    DataGDPRConfirm() { Init(); }

    // Loads the record (a fresh one when none or a damaged one is stored) and writes it back.
    void Init();
    void Save();
    [[nodiscard]] bool GetGDPRFirstShow() const { return gdprConfirm.firstShow; }
    void SetGDPRFirstShow(bool first);
    [[nodiscard]] bool GetGDPRAgreeState() const { return gdprConfirm.agree; }
    void SetGDPRAgreeState(bool agree);
};

}  // namespace pz
