#pragma once
// The ad core's test world with the simulated ad network installed as the mobile ads service, and
// AdMob items whose every event is recorded with the thread it came from.

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/admob/AdAdmob.h"
#include "ads/core/AdWorld.h"
#include "ads/sim/SimulatedAdNetwork.h"
#include "platform/core/LogLines.h"

namespace ads_testing {

struct AdmobWorld : AdWorld {
    std::shared_ptr<pz::sim::SimulatedAdNetwork> network;

    struct Reported {
        std::mutex mutex;
        std::vector<AdEvent> events;
        std::vector<std::thread::id> threads;
    };
    Reported reported;

    // A fresh app, for a table of cases that each need their own configuration.
    void Restart() {
        network.reset();
        app.reset();
        made.clear();
        asked.clear();
        events.clear();
        errors.clear();
        Forget();
        source = std::make_shared<MapSource>();
        SetUp();
    }
    bool Logged(const testing_support::LogLines& log, const std::string& text) const {
        const auto& lines = log.all();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const auto& line) { return line.second.find(text) != std::string::npos; });
    }

    // Every format on, one AdMob slot with well-formed ids, retries as given.
    static std::map<std::string, std::string> OneSlot(const std::string& adOpts = "retry_times=0") {
        return {
            {"ad_provider", "admob=1"},
            {"ad_opts", "banner_on=1;full_on=1;rewardedvideo_on=1;rvfull_on=1;" + adOpts},
            {"banner_opts", "admob_b=1;admob2_b=1"},
            {"full_opts", "admob_f=1;admob2_f=1"},
            {"video_opts", "admob_v=1;admob2_v=1"},
            {"rfull_opts", "admob_rf=1;admob2_rf=1"},
            {"admob_ids",
             "admob_b=ca-app-pub-1/1;admob_f=ca-app-pub-1/2;admob_v=ca-app-pub-1/3;"
             "admob_rf=ca-app-pub-1/4"},
        };
    }

    // The network with fixed timings: loads take 0.5 s, the service starts in 0.2 s, banners do not
    // refresh, an interstitial runs 5 s, a video 6 s with its close offered after 2 s.
    void StartNetwork(const std::string& overrides = "fill=1") {
        pz::sim::AdSimSettings s;
        std::string error;
        ASSERT_TRUE(
            s.ApplyOverrides("latency=0.5,init=0.2,refresh=0,countdown.interstitial=5,"
                             "close.interstitial=5,countdown.video=6,close.video=2,"
                             "countdown.rvinterstitial=6,close.rvinterstitial=2,countdown.appopen=3,"
                             "close.appopen=1," +
                                 overrides,
                             error))
            << error;
        network = pz::sim::SimulatedAdNetwork::Create(*app, s);
        pz::MobileAdsService::Install(*app, network);
    }

    template <class Item = pz::AdAdmob>
    std::shared_ptr<Item> Initialised() {
        auto item = std::make_shared<Item>();
        item->Init(canvas, [this](pz::AdBase*, AdEvent e) {
            std::lock_guard lock(reported.mutex);
            reported.events.push_back(e);
            reported.threads.push_back(std::this_thread::get_id());
        });
        return item;
    }

    std::vector<AdEvent> Events() {
        std::lock_guard lock(reported.mutex);
        return reported.events;
    }
    void Forget() {
        std::lock_guard lock(reported.mutex);
        reported.events.clear();
        reported.threads.clear();
    }
    // Presses the full-screen ad's close button, failing the test when it is not offered.
    void Close() {
        std::string error;
        ASSERT_TRUE(network->PressClose(error)) << error;
    }
};

}  // namespace ads_testing
