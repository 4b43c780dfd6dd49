#pragma once
// What the promotion's full-screen views share: they live on the ads canvas for the app's life and are
// shown and hidden rather than built per show; a click on the picture opens the campaign's store page,
// reports it and closes the view.

#include <memory>
#include <string>

#include "ads/promotion/SelfAdCampaign.h"
#include "screens/dialogs/PzFloatDialog.h"

namespace pz {

class SelfAdView : public screens::PzFloatDialog {
  public:
    std::shared_ptr<SelfAdCampaign> adUnit;
    bool isPortrait = true;

    void DoAfterClose() override;
    // The click rule: report `event` with the campaign's id, open its url, close.
    void OnAdClick(const char* event);

  protected:
    // The picture's sprite name: one per view.
    [[nodiscard]] std::string SpriteName() const;
};

}  // namespace pz
