#pragma once
// Art of the win dialog and the daily calendar that the shared icons and panels lack: the progress
// fills drawn at the size each bar shows them, and a large crown for the calendar's celebration.

#include "AtlasPacker.h"

namespace artgen {

class DailyArt {
  public:
    // The win dialog's gift bar and the calendar's month bar, inside their tracks (units).
    static constexpr double kWinFillWidth = 392, kWinFillHeight = 26;
    static constexpr double kMonthFillWidth = 292, kMonthFillHeight = 22;

    static void AddTo(AtlasPacker& atlas, double scale);
};

}  // namespace artgen
