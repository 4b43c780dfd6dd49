#pragma once
// The AdMob mediation item ("admobm"): when the service has initialised every mediation adapter it
// reports mediation_inited, which starts the core's first load pass.

#include <vector>

#include "ads/admob/AdAdmob.h"

namespace pz {

class AdAdmobM : public AdAdmob {
  public:
    using AdAdmob::AdAdmob;
    [[nodiscard]] std::string ToString() const override { return "admobm"; }
    [[nodiscard]] bool IsMediationClass() override { return true; }

  protected:
    void OnServiceInitialized(const std::vector<AdapterStatus>& adapters) override;
};

}  // namespace pz
