#pragma once
// The promotion's parts of the game's templates: the gift icon component, and the interstitial and
// quit views, which live on the ads canvas (built there once, hidden until shown).

#include <nlohmann/json.hpp>

namespace engine {
class App;
class Node;
}  // namespace engine

namespace pz {

class SelfAdComponents {
  public:
    // The template component names: "UIGiftIcon", "SelfAdInterstitial", "SelfAdQuitDialog".
    static void Register();
    // Builds "PzAdsWindow" and "PzAdQuit" under the ads canvas unless it has them already.
    static void AttachViews(engine::Node& canvasAd);
    // For the harness's dump: the campaigns, and what each view and gift icon shows now. Finds, never
    // creates: a dump changes nothing.
    [[nodiscard]] static nlohmann::json Dump(engine::App& app);
};

}  // namespace pz
