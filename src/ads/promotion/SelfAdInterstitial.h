#pragma once
// The promotion's full-screen interstitial ("PzAdsWindow" on the ads canvas): a promoted app's
// picture with a close button; the picture opens the app's store page.

#include <string>

#include "ads/promotion/SelfAdView.h"
#include "engine/WeakRef.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace pz {

class SelfAdInterstitial : public SelfAdView {
  public:
    static constexpr const char* kName = "PzAdsWindow";

    engine::WeakRef<engine::Node> boxRect;
    engine::WeakRef<engine::Image> uiAdImage;
    engine::WeakRef<engine::Button> uiCloseBtn;
    engine::WeakRef<engine::Button> uiAdImageBtn;
    std::string tracking;

    void InitWidgets() override;
    // Shows the view with `adUnit` and loads one of its pictures for the view's orientation.
    void Show(bool playAnim) override;
};

}  // namespace pz
