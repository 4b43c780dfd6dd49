#pragma once
// The short notice the ad policy shows before an interstitial; nothing beyond its own show and
// close.

#include "screens/dialogs/PzFloatDialog.h"

namespace screens {

class PzAdBreak : public PzFloatDialog {};

}  // namespace screens
