#pragma once
// A fresh app with the ad library's configuration served from a map, a canvas for the ads, and a
// factory of fake items that the test drives: it sets what they have loaded and makes them report
// events, as a network's adapter would.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/config/AdConfig.h"
#include "ads/config/RemoteConfigMode.h"
#include "ads/config/RemoteConfigProvider.h"
#include "ads/core/AdSdk.h"
#include "ads/core/AdSelfBase.h"
#include "engine/App.h"
#include "platform/core/Messenger.h"
#include "platform/core/MessengerMessages.h"
#include "support/TempDir.h"

namespace ads_testing {

using AdEvent = pz::AdBase::AdEvent;

// Serves a fixed map; ready when the test says so.
struct MapSource : pz::RemoteConfigProvider {
    bool ready = true;
    std::map<std::string, std::string> values;
    bool Ready() override { return ready; }
    std::string GetValue(const std::string& key) override {
        const auto it = values.find(key);
        return it == values.end() ? "" : it->second;
    }
    pz::RemoteMode GetMode() override { return pz::RemoteMode::Engine; }
};

// An ad item whose loaded formats the test sets, and which counts what the core asks of it.
class FakeAdItem : public pz::AdSelfBase {
  public:
    explicit FakeAdItem(std::string name, bool mediation = false)
        : name_(std::move(name)), mediation_(mediation) {}

    bool banner = false, interstitial = false, video = false, rvinti = false, rectangle = false;
    int bannerShows = 0, bannerHides = 0, interstitialShows = 0, videoShows = 0, rvintiShows = 0;
    int requests = 0, pauses = 0, mutes = 0;
    std::vector<std::string> shownCampaignTrackings;

    std::string ToString() const override { return name_; }
    bool IsMediationClass() override { return mediation_; }
    bool IsBannerLoaded() override { return banner; }
    bool IsInterstitalLoaded() override { return interstitial; }
    bool IsVideoLoaded() override { return video; }
    bool IsRVInterstitalLoaded() override { return rvinti; }
    bool IsRectangleLoaded() override { return rectangle; }
    void ShowBanner() override { ++bannerShows; }
    void HideBanner() override { ++bannerHides; }
    void ShowInterstitial() override { ++interstitialShows; }
    void ShowRewardedVideo() override { ++videoShows; }
    void ShowRewardedInterstitial() override { ++rvintiShows; }
    void OnRequestBanner() override { ++requests; }
    void OnRequestInterstitial() override { ++requests; }
    void OnRequestVideo() override { ++requests; }
    void OnRequestRVInti() override { ++requests; }
    void OnPause(bool) override { ++pauses; }
    void SetMute() override { ++mutes; }
    void ShowInterstitial(std::shared_ptr<pz::SelfAdCampaign>, const std::string& tracking) override {
        shownCampaignTrackings.push_back(tracking);
    }
    // Reports as the adapter would: through the item's callback, into the core's queue.
    void Report(AdEvent event) { SafeCallback(event); }

  private:
    std::string name_;
    bool mediation_;
};

struct AdWorld : testing::Test {
    testing_support::TempDir assets;  // empty: no packaged table to fall back on
    std::unique_ptr<engine::App> app;
    std::shared_ptr<MapSource> source = std::make_shared<MapSource>();
    engine::Node* canvas = nullptr;
    std::map<std::string, std::shared_ptr<FakeAdItem>> made;  // every item the factory built, by name
    std::vector<std::string> asked;                           // every name the factory was asked for
    std::vector<std::pair<std::string, AdEvent>> events;      // MESSAGE_ADSDK_EVENT, in order
    std::vector<pz::AdSdkError> errors;                       // MESSAGE_ADSDK_ERROR_EVENT, in order
    int itemsReady = 0, videoCompletes = 0;

    // Configuration the item tests and most core tests share: two network items, every format on.
    static std::map<std::string, std::string> TwoNetworks() {
        return {
            {"ad_provider", "admob=1;admob2=1"},
            {"ad_opts", "banner_on=1;full_on=1;rewardedvideo_on=1;rvfull_on=1;rect_on=1;retry_times=3"},
            {"banner_opts", "admob_b=1;admob2_b=2"},
            {"full_opts", "admob_f=1;admob2_f=3"},
            {"video_opts", "admob_v=1;admob2_v=3"},
            {"rfull_opts", "admob_rf=1;admob2_rf=1"},
            {"admob_ids", "admob_b=b1;admob_f=f1;admob_v=v1;app_key=k1"},
            {"full_opts_extra", "times=3"},
        };
    }

    void SetUp() override {
        engine::AppOptions options;
        options.now = engine::DateTime{2026, 12, 24, 12, 0, 0};
        options.seed = 7;
        options.assetsDir = assets.path();
        app = std::make_unique<engine::App>(options);
        canvas = &app->CreateNode("CanvasAd");
        pz::Messenger::AddListener<pz::AdBase*, AdEvent>(
            pz::MESSAGE_ADSDK_EVENT,
            [this](pz::AdBase* item, AdEvent e) { events.emplace_back(item->ToString(), e); });
        pz::Messenger::AddListener<pz::AdSdkError>(pz::MESSAGE_ADSDK_ERROR_EVENT,
                                                   [this](pz::AdSdkError e) { errors.push_back(e); });
        pz::Messenger::AddListener<>(pz::MESSAGE_ADSDK_ADITEMS_READY, [this] { ++itemsReady; });
        pz::Messenger::AddListener<>(pz::MESSAGE_REWARDED_VIDEO_COMPLETE, [this] { ++videoCompletes; });
    }

    // A fresh app for the next case of a table.
    void Restart() {
        app.reset();
        made.clear();
        asked.clear();
        events.clear();
        errors.clear();
        itemsReady = videoCompletes = 0;
        SetUp();
    }

    // The configuration parsed from `values` (ready in the next frame).
    void Configure(std::map<std::string, std::string> values) {
        source->values = std::move(values);
        pz::RemoteConfigMode::Set(pz::RemoteMode::Engine);
        config().Init({source});
        app->StepFrames(1);
    }

    pz::AdSdk::AdItem Make(const std::string& name) {
        asked.push_back(name);
        if (name != "admob" && name != "admob2" && name != "admob3" && name != "own" && name != "admobm")
            return nullptr;
        auto item = std::make_shared<FakeAdItem>(name, name == "admobm");
        made[name] = item;
        return item;
    }

    // The core started with the configuration and its items made and asked to load.
    void Start(std::map<std::string, std::string> values) {
        Configure(std::move(values));
        sdk().Init(
            canvas, [this](const std::string& name) { return Make(name); }, true);
        app->Advance(0.3);
    }

    pz::AdConfig& config() { return *pz::AdConfig::Instance(); }
    pz::AdSdk& sdk() { return *pz::AdSdk::Instance(); }
    FakeAdItem& item(const std::string& name) { return *made.at(name); }
    // One frame: the pump plays what the items reported.
    void Pump() { app->StepFrames(1); }
    // Events of `name` broadcast so far, in order.
    std::vector<AdEvent> EventsOf(const std::string& name) const {
        std::vector<AdEvent> of;
        for (const auto& [n, e] : events)
            if (n == name) of.push_back(e);
        return of;
    }
};

}  // namespace ads_testing
