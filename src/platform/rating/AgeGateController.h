#pragma once
// The user's age as the age gate stored it (0 while none was given), and whether ads must be the
// ones for children: a stored age below the option "forchild" of "age_opts".

#include "platform/core/Singleton.h"

namespace pz {

class AgeGateController : public Singleton<AgeGateController> {
  public:
    static constexpr const char* Prefs_AgeGate_Age = "Prefs_AgeGate_Age";
    // The slider reads 0 to 100; anything beyond a human age is no age at all.
    static constexpr int kMaxAge = 120;

    // The stored age; 0 when none, or when the stored value is no age (logged once).
    [[nodiscard]] int GetUserAge();
    // Stores and flushes; an age outside 0 .. kMaxAge is refused with a log line.
    void SetUserAge(int age);
    [[nodiscard]] bool AgeGateOn() { return GetUserAge() == 0; }
    [[nodiscard]] bool IsADForChild();

  private:
    int loggedBadAge_ = 0;  // the last out-of-range value logged, so each is logged once
};

}  // namespace pz
