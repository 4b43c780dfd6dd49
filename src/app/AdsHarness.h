#pragma once
// What the automation harness sees of the ads and how it plays them: the dump's "ads" object, and the
// script lines `ad close` (press the full-screen ad's close button) and `ad watch` (wait until its
// countdown ends).
//
//   "ads": {"banner": "admob" | null,
//           "fullscreen": {"format": "interstitial" | "video" | "rvinterstitial" | "appopen",
//                          "provider": "admob"} | null,
//           "items": {"admob": {"banner": true, "interstitial": false, "video": true,
//                               "rvinterstitial": false}}}

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace engine {
class App;
}

namespace app {

class AdsHarness {
  public:
    explicit AdsHarness(engine::App& app) : app_(app) {}

    // Found, never created: a dump changes nothing.
    [[nodiscard]] nlohmann::json Dump() const;
    // Presses the close button; false, with the reason, while no ad shows or it is not offered.
    bool Close(std::string& error);
    // Seconds until the full-screen ad's countdown ends (0 once it has); none, with the reason, when
    // no full-screen ad shows.
    [[nodiscard]] std::optional<double> CountdownLeft(std::string& error) const;
    // Whether the ad core still holds events for the main thread.
    [[nodiscard]] bool EventsPending() const;
    void PumpEvents();

  private:
    engine::App& app_;
};

}  // namespace app
