#pragma once
// A third, independently configured AdMob slot (own ids and priorities under "admob3").

#include "ads/admob/AdAdmob.h"

namespace pz {

class AdAdmob3 : public AdAdmob {
  public:
    using AdAdmob::AdAdmob;
    [[nodiscard]] std::string ToString() const override { return "admob3"; }
};

}  // namespace pz
