#pragma once
// How the simulated ad network behaves: how long a load takes, how often each format fills, how long
// each full-screen ad runs and when its close button appears. Packaged in "PzSdk/AdSim" and
// overridable from the command line:
//
//   {"latency": [0.5, 2.0], "initDelay": 0.3, "bannerRefresh": 60,
//    "fill": {"banner": 1, "interstitial": 0.9, ...}, "countdown": {"video": 15, ...},
//    "closeAfter": {"video": 5, ...}, "noFillUnits": ["ca-app-pub-1/2"]}
//
//   --ads-sim fill=1,latency=0.2                  every format fills, every load takes 0.2 s
//   --ads-sim fill.video=0,latency=0.1:0.4,countdown.interstitial=3,close=0,nofill=ca-app-pub-1/2
//
// Times are seconds of the app's clock. A settings text or an override with any bad entry changes
// nothing and answers why.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ads/sim/AdSimFormat.h"

namespace pz::sim {

struct AdSimSettings {
    static constexpr std::string_view kResource = "PzSdk/AdSim";
    static constexpr double kMaxSeconds = 3600;

    double latencyMin = 0.5;
    double latencyMax = 2.0;
    double initDelay = 0.3;     // until the service reports its initialisation complete
    double bannerRefresh = 60;  // a shown banner loads a new creative this often; 0: never
    std::array<double, 5> fill = {1, 0.9, 0.9, 0.8, 0.9};  // by AdSimFormat, 0..1
    std::array<double, 5> countdown = {0, 5, 15, 10, 5};   // how long the ad runs
    std::array<double, 5> closeAfter = {0, 5, 5, 5, 0};    // when the close button appears
    std::vector<std::string> noFillUnits;                  // never fill

    [[nodiscard]] double Fill(AdSimFormat f) const { return fill[std::size_t(f)]; }
    [[nodiscard]] double Countdown(AdSimFormat f) const { return countdown[std::size_t(f)]; }
    // Never later than the countdown's end: a finished ad can always be closed.
    [[nodiscard]] double CloseAfter(AdSimFormat f) const;

    // The packaged JSON document over these values.
    bool ApplyJson(std::string_view text, std::string& error);
    // "key=value,key=value" over these values (see above).
    bool ApplyOverrides(std::string_view text, std::string& error);
};

}  // namespace pz::sim
