#pragma once
// What the simulated network draws on the ad canvas: a full-screen ad (dimmed backdrop that takes
// every tap, the labelled test creative, a countdown and a close button) and the banners. The nodes
// belong to the canvas; the overlay only keeps weak references, so a canvas torn down with its
// scene takes them along.

#include <functional>
#include <map>
#include <string>

#include "ads/mobileads/MobileAdsService.h"
#include "ads/sim/AdSimFormat.h"
#include "engine/WeakRef.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace pz::sim {

class AdSimOverlay {
  public:
    static constexpr const char* kAtlas = "AdSim";
    static constexpr const char* kFullScreenNode = "AdSimFullScreen";
    static constexpr float kBannerHeight = 100;  // 50 dp on a 360 dp wide phone, in canvas units
    static constexpr float kStandardBannerWidth = 640;

    [[nodiscard]] static std::string CreativeSprite(AdSimFormat format);

    void ShowFullScreen(engine::Node& canvas, AdSimFormat format, std::function<void()> onClose);
    // Seconds left of the countdown (shown rounded up), whether the close button is on offer.
    void UpdateFullScreen(double secondsLeft, bool closeOffered, bool rewarded, bool rewardEarned);
    void HideFullScreen();
    [[nodiscard]] engine::Button* closeButton() const;

    // One banner by key (its unit id): created on first use, then moved, resized, shown or hidden.
    void SetBanner(engine::Node& canvas, const std::string& key, BannerPlacement placement, float x, float y,
                   float width, bool visible);
    void RemoveBanner(const std::string& key);

  private:
    engine::WeakRef<engine::Node> fullScreen_;
    engine::WeakRef<engine::Text> countdown_;
    engine::WeakRef<engine::Node> close_;
    std::map<std::string, engine::WeakRef<engine::Node>> banners_;
};

}  // namespace pz::sim
