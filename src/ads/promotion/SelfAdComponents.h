#pragma once
// The promotion's parts of the game's templates: the gift icon component, and the interstitial and
// quit views, which live on the ads canvas (built there once, hidden until shown).

namespace engine {
class Node;
}

namespace pz {

class SelfAdComponents {
  public:
    // The template component names: "UIGiftIcon", "SelfAdInterstitial", "SelfAdQuitDialog".
    static void Register();
    // Builds "PzAdsWindow" and "PzAdQuit" under the ads canvas unless it has them already.
    static void AttachViews(engine::Node& canvasAd);
};

}  // namespace pz
