#pragma once
// The simulated ad network's test creatives ("AdSim"): one full-screen picture per format, the
// banner and the close button, each plainly labelled as a test ad.

#include "AtlasPacker.h"

namespace artgen {

class AdSimArt {
  public:
    static constexpr double kScale = 1.0;  // shown at most screen-sized, never zoomed into

    static void AddTo(AtlasPacker& atlas);
};

}  // namespace artgen
