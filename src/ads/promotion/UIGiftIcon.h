#pragma once
// The gift icon of the options dialog and the win screen: the icon of a promoted app, picked in turn
// among the recommended ones; a tap shows that app's interstitial.

#include <memory>

#include "ads/promotion/SelfAdCampaign.h"
#include "engine/WeakRef.h"
#include "screens/dialogs/AdIcon.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace pz {

class UIGiftIcon : public screens::AdIcon {
  public:
    engine::WeakRef<engine::Node> uiGiftGo;
    engine::WeakRef<engine::Image> uiGift;
    engine::WeakRef<engine::Button> uiGiftBtn;
    bool oneTime = false;
    int refreshSeconds = 0;  // kept as configured; the icon changes on show and on a tap
    std::shared_ptr<SelfAdCampaign> currentCampaign;

    void ShowAdIcon() override;
    void HideIcon() override;
    void OnAdIconClick();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    [[nodiscard]] std::string SpriteName() const;
};

}  // namespace pz
