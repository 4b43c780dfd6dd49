/*
 * Holds the click and close steps of the promotion's views, joined by one sprite name per view:
 * the name a picture was loaded under is the one released on close.
 */
#include "ads/promotion/SelfAdView.h"

#include "ads/promotion/SelfAdAnalytics.h"
#include "ads/promotion/SelfAdPicture.h"
#include "engine/App.h"
#include "engine/platform/PlatformServices.h"
#include "platform/core/PzLog.h"

namespace pz {

void SelfAdView::DoAfterClose() {
    SignOutOfFloatParent(floatParentDialog);
    SelfAdPicture::Release(SpriteName());
    RunOnce(afterCloseCallback);
    AfterClose();
    node().SetActive(false);
}

void SelfAdView::OnAdClick(const char* event) {
    if (!adUnit) return;
    SelfAdAnalytics::OnAdRecommendEvent(event, adUnit->id);
    PzLog::Info("OnAdClick : " + adUnit->url);
    app().Service<engine::PlatformServices>().OpenURL(adUnit->url);
    Close(false);
}

// A node named "PzAdQuit" with id 12 gives "PzAdQuit#12".
std::string SelfAdView::SpriteName() const {
    return node().name() + "#" + std::to_string(node().id());
}

}  // namespace pz
