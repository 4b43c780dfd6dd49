#pragma once
// A second, independently configured AdMob slot (own ids and priorities under "admob2").

#include "ads/admob/AdAdmob.h"

namespace pz {

class AdAdmob2 : public AdAdmob {
  public:
    using AdAdmob::AdAdmob;
    [[nodiscard]] std::string ToString() const override { return "admob2"; }
};

}  // namespace pz
