// The ad core's cost on the main thread: one frame's pump of the events the ad services queued
// (broadcast to a listener, effects run), and the picks the game asks for between games.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <thread>

#include "ads/config/AdConfig.h"
#include "ads/config/RemoteConfigMode.h"
#include "ads/config/RemoteConfigProvider.h"
#include "ads/core/AdSdk.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "platform/core/Messenger.h"
#include "platform/core/MessengerMessages.h"
#include "platform/core/PzLog.h"

namespace {

using AdEvent = pz::AdBase::AdEvent;

struct MapSource : pz::RemoteConfigProvider {
    std::map<std::string, std::string> values{
        {"ad_provider", "admob=1;admob2=1;admob3=1"},
        {"ad_opts", "banner_on=1;full_on=1;rewardedvideo_on=1"},
        {"banner_opts", "admob_b=1;admob2_b=2;admob3_b=1"},
        {"full_opts", "admob_f=1;admob2_f=3;admob3_f=2"},
        {"video_opts", "admob_v=1;admob2_v=3;admob3_v=2"},
        {"full_opts_extra", "times=1"},
    };
    bool Ready() override { return true; }
    std::string GetValue(const std::string& key) override {
        const auto it = values.find(key);
        return it == values.end() ? "" : it->second;
    }
    pz::RemoteMode GetMode() override { return pz::RemoteMode::Engine; }
};

// Everything loaded; shows and requests do nothing but count.
class LoadedItem : public pz::AdBase {
  public:
    explicit LoadedItem(std::string name) : name_(std::move(name)) {}
    std::string ToString() const override { return name_; }
    bool IsBannerLoaded() override { return true; }
    bool IsInterstitalLoaded() override { return true; }
    bool IsVideoLoaded() override { return true; }
    void ShowInterstitial() override { ++shows; }
    int shows = 0;

  private:
    std::string name_;
};

struct AdsWorld {
    engine::App app;
    pz::AdSdk* sdk = nullptr;
    long heard = 0;

    AdsWorld() {
        // The core logs a debug line per event; here the pump's own cost is measured.
        pz::PzLog::SetLogType(pz::PzLog::Enable_Error);
        engine::Log::SetEnabled(false);
        pz::RemoteConfigMode::Set(pz::RemoteMode::Engine);
        pz::AdConfig::Instance()->Init({std::make_shared<MapSource>()});
        app.StepFrames(1);
        pz::Messenger::AddListener<pz::AdBase*, AdEvent>(pz::MESSAGE_ADSDK_EVENT,
                                                         [this](pz::AdBase*, AdEvent) { ++heard; });
        sdk = pz::AdSdk::Instance();
        sdk->Init(
            &app.CreateNode("CanvasAd"),
            [](const std::string& name) { return std::make_shared<LoadedItem>(name); }, true);
        app.StepFrames(2);
    }
    ~AdsWorld() { engine::Log::SetEnabled(true); }
};

// A burst of events reported by a service thread, played by one frame's pump.
void BM_PumpOneFrameOfEvents(benchmark::State& state) {
    AdsWorld world;
    pz::AdBase& item = *world.sdk->adList.front().second;
    const int events = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::thread service([&] {
            for (int i = 0; i < events; ++i)
                item.SafeCallback(i % 2 ? AdEvent::banner_click : AdEvent::interstitial_opened);
        });
        service.join();
        state.ResumeTiming();
        world.sdk->PumpAdEvents();
    }
    state.SetItemsProcessed(state.iterations() * events);
    benchmark::DoNotOptimize(world.heard);
}
BENCHMARK(BM_PumpOneFrameOfEvents)->Arg(1)->Arg(20)->Arg(200);

// Queuing one event on a service thread's side (the lock and the append).
void BM_QueueOneEvent(benchmark::State& state) {
    AdsWorld world;
    pz::AdBase& item = *world.sdk->adList.front().second;
    int queued = 0;
    for (auto _ : state) {
        item.SafeCallback(AdEvent::banner_click);
        if (++queued == 1000) {
            state.PauseTiming();
            world.sdk->PumpAdEvents();
            queued = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_QueueOneEvent);

// The game's call between games: the count check, the weighted pick and the show.
void BM_ShowSmartInterstitial(benchmark::State& state) {
    AdsWorld world;
    for (auto _ : state) benchmark::DoNotOptimize(world.sdk->ShowSmartInterstitial(1));
}
BENCHMARK(BM_ShowSmartInterstitial);

// A banner loaded event: the broadcast, the pick of the highest banner and its show.
void BM_BannerRefresh(benchmark::State& state) {
    AdsWorld world;
    pz::AdSdk::AdItem item = world.sdk->adList.front().second;
    for (auto _ : state) world.sdk->FireEvent(item, AdEvent::banner_loaded);
}
BENCHMARK(BM_BannerRefresh);

}  // namespace

BENCHMARK_MAIN();
