// Items report from the ad services' threads while the main thread plays the queue once a frame:
// nothing may be lost, doubled or reordered within one thread. Run under ThreadSanitizer too (the
// tsan preset).

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ads/core/AdEventQueue.h"
#include "ads/core/AdWorld.h"
#include "platform/core/PzLog.h"

using ads_testing::AdEvent;
using ads_testing::FakeAdItem;

namespace {

constexpr int kThreads = 8;
constexpr int kPerThread = 12'500;  // 100,000 in all

}  // namespace

TEST(AdEventQueueStressTest, ActionsFromEightThreadsRunOnceEachInPerThreadOrder) {
    pz::AdEventQueue queue;
    std::atomic<int> wakeUps = 0;
    queue.SetWakeUp([&] { ++wakeUps; });
    // Only the main thread touches these: the actions run there.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> running = kThreads;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) queue.Push([&seen, t, i] { seen[t].push_back(i); });
            --running;
        });
    while (running > 0 || !queue.empty()) {
        for (auto& action : queue.TakeAll()) action();
    }
    for (auto& thread : threads) thread.join();
    for (auto& action : queue.TakeAll()) action();  // nothing may be left behind
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), std::size_t(kPerThread)) << "thread " << t;
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
    EXPECT_GE(wakeUps, 1);
}

namespace {

// Events with no effect beyond their broadcast, so the test sees exactly what arrived.
constexpr AdEvent kPattern[] = {AdEvent::banner_click,      AdEvent::interstitial_click,
                                AdEvent::rewardvideo_click, AdEvent::rvinterstitial_opened,
                                AdEvent::rectangle_request, AdEvent::rectangle_loaded,
                                AdEvent::rectangle_failed,  AdEvent::banner_is_show};
constexpr int kPatternSize = int(std::size(kPattern));

struct AdEventPumpStressTest : ads_testing::AdWorld {};

}  // namespace

TEST_F(AdEventPumpStressTest, ItemEventsFromEightThreadsAreAllPlayedOnceInOrderByTheFramePump) {
    Configure(TwoNetworks());
    pz::PzLog::SetLogType(pz::PzLog::Enable_Warning | pz::PzLog::Enable_Error);  // no line per event
    // The core as the items know it: Instance() belongs to the main thread (it answers none elsewhere).
    pz::AdSdk* core = &sdk();
    std::vector<std::shared_ptr<FakeAdItem>> items;
    for (int t = 0; t < kThreads; ++t) {
        items.push_back(std::make_shared<FakeAdItem>("net" + std::to_string(t)));
        items.back()->Init(canvas, [core](pz::AdBase* item, AdEvent e) { core->OnAdEvent(item, e); });
    }
    events.reserve(std::size_t(kThreads) * kPerThread);
    std::atomic<int> running = kThreads;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) items[t]->Report(kPattern[i % kPatternSize]);
            --running;
        });
    while (running > 0 || sdk().HasPendingAdEvents()) {
        app->StepFrames(1);
    }
    for (auto& thread : threads) thread.join();
    app->StepFrames(1);

    ASSERT_EQ(events.size(), std::size_t(kThreads) * kPerThread);
    for (int t = 0; t < kThreads; ++t) {
        const auto received = EventsOf("net" + std::to_string(t));
        ASSERT_EQ(received.size(), std::size_t(kPerThread)) << "item " << t;
        for (int i = 0; i < kPerThread; ++i)
            ASSERT_EQ(received[i], kPattern[i % kPatternSize]) << "item " << t << " event " << i;
    }
    // The service threads' reports also woke the main thread's queue, which the frames emptied.
    EXPECT_TRUE(app->mainThread().empty());
}
