#pragma once
// The rating prompt: counts the requests (after wins) and answers whether this one shows the prompt,
// every "rate_pop"-th request of the option string "app_opts" until the player has rated. Rating with
// five stars opens the store's rating page. The ad rules read `rated` ("ad_after_rate").

#include <string>

#include "platform/core/Singleton.h"
#include "platform/rating/RateCtrlSaveDate.h"

namespace pz {

class RateController : public Singleton<RateController> {
  public:
    static constexpr const char* kSaveKey = "RateCtrlSaveDate";

    RateCtrlSaveDate saveData;

    RateController();

    [[nodiscard]] bool IsShowRate();
    void Rate(int star, const std::string& iOSAppId);
    void ShowRate(const std::string& appId);
    [[nodiscard]] static bool IsRatePass(int star) { return star > 4; }
    void SetRated(bool rated);
    void Save();
    [[nodiscard]] bool rated() const { return saveData.isRated; }

    // The store page the rating opens: this app's page in the store of its platform.
    [[nodiscard]] static std::string StorePageUrl();
};

}  // namespace pz
