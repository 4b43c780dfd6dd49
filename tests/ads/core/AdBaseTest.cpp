/*
 * Exercises the part that ad items share, through a fake item: reading priorities, ids and retry
 * limits from the configuration, deciding whether a format may be requested, counting failed loads
 * and reporting events. A case first sets the configuration with Configure, then creates an item
 * whose Init reads it, so values changed later reach only items initialised afterwards. Events
 * travel from the item through the callback given to Init into the fixture's list, without the SDK
 * core or its event queue between them.
 */
#include "ads/core/AdBase.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ads/core/AdWorld.h"
#include "platform/core/LogLines.h"

using ads_testing::AdEvent;
using ads_testing::FakeAdItem;
using engine::LogLevel;

namespace {

// Keeps the reported events in call order across all items that Initialised makes, so a case with
// several items sees one joint list.
struct AdBaseWorld : ads_testing::AdWorld {
    std::vector<AdEvent> reported;

    std::shared_ptr<FakeAdItem> Initialised(const std::string& name) {
        auto fake = std::make_shared<FakeAdItem>(name);
        // The callback holds a pointer to the fixture, so an item made here must not report after
        // the fixture has gone.
        fake->Init(canvas, [this](pz::AdBase*, AdEvent e) { reported.push_back(e); });
        return fake;
    }
    void RequestAll(pz::AdBase& fake) {
        fake.RequestBanner();
        fake.RequestInterstitial();
        fake.RequestVideo();
        fake.RequestRVInti();
    }
    // Counts matching warnings instead of looking for one, so a case can also demand that nothing
    // was logged or that a line was not repeated.
    std::size_t WarningsContaining(const testing_support::LogLines& log, const std::string& text) const {
        const auto lines = log.At(LogLevel::Warning);
        return std::size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }
};

}  // namespace

TEST_F(AdBaseWorld, InitReadsPrioritiesIdsAndRetryLimitsFromTheConfiguration) {
    Configure(TwoNetworks());
    auto admob = Initialised("admob");
    EXPECT_EQ(admob->priorityBanner, 1);
    EXPECT_EQ(admob->priorityInterstitial, 1);
    EXPECT_EQ(admob->priorityVideo, 1);
    EXPECT_EQ(admob->priorityRVInti, 1);
    EXPECT_EQ(admob->priorityRectangle, 0);
    EXPECT_EQ(admob->idBanner, "b1");
    EXPECT_EQ(admob->idInterstitail, "f1");
    EXPECT_EQ(admob->idVideo, "v1");
    EXPECT_EQ(admob->idRVInti, "");
    EXPECT_EQ(admob->appKey, "k1");
    EXPECT_EQ(admob->retryTimes, 3);
    // "retry_interval" absent: the configuration's current value, 0, replaces the item's 10.
    EXPECT_EQ(admob->retryInterval, 0);
    EXPECT_EQ(admob->goParent.Get(), canvas);

    RequestAll(*admob);
    EXPECT_EQ(reported,
              (std::vector<AdEvent>{AdEvent::banner_request, AdEvent::interstitial_request,
                                    AdEvent::rewardvideo_request, AdEvent::rvinterstitial_request}));
    EXPECT_EQ(admob->requests, 4);
}

TEST_F(AdBaseWorld, AFormatOffOrOfPriorityZeroIsNeverRequested) {
    auto values = TwoNetworks();
    values["full_opts"] = "admob_f=0;admob2_f=3";
    // A format needs both its switch and a priority above zero. Here the interstitial is on but
    // has priority 0, the switch value 2 does not count as on for the rewarded video, and the
    // rewarded interstitial is switched off, which leaves the banner.
    values["ad_opts"] = "banner_on=1;full_on=1;rewardedvideo_on=2;rvfull_on=0";
    Configure(values);
    auto admob = Initialised("admob");
    RequestAll(*admob);
    EXPECT_EQ(reported, (std::vector<AdEvent>{AdEvent::banner_request}));
    EXPECT_EQ(admob->requests, 1);
}

TEST_F(AdBaseWorld, SetActiveFalseTakesTheItemOutAndTrueRestoresTheConfiguredPriorities) {
    Configure(TwoNetworks());
    auto admob2 = Initialised("admob2");
    admob2->SetActive(false);
    // Priorities are never negative after Init, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(admob2->priorityBanner + admob2->priorityInterstitial + admob2->priorityVideo +
                  admob2->priorityRVInti + admob2->priorityRectangle,
              0);
    RequestAll(*admob2);
    EXPECT_TRUE(reported.empty());
    admob2->SetActive(true);
    EXPECT_EQ(admob2->priorityBanner, 2);
    EXPECT_EQ(admob2->priorityInterstitial, 3);
    EXPECT_EQ(admob2->priorityVideo, 3);
    EXPECT_EQ(admob2->priorityRVInti, 1);
}

TEST_F(AdBaseWorld, FailedLoadsAreCountedUpToTheRetryLimit) {
    Configure(TwoNetworks());  // retry_times=3
    auto admob = Initialised("admob");
    admob->bannerLoaded = true;
    admob->interstitialLoaded = true;
    admob->rvintiLoaded = true;
    // Three rounds use up the limit of 3: the check passes with 0, 1 and 2 failures counted and
    // refuses at 3. Each format has its own counter, so all four reach the limit in the same loop.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(admob->CanRetryBannerReq());
        admob->OnBannerLoadFailed("3,No fill");
        admob->OnIntiLoadFailed("3,No fill");
        admob->OnRewardVideoFailed("3,No fill");
        admob->OnRVIntiFailed("3,No fill");
    }
    EXPECT_FALSE(admob->bannerLoaded);
    EXPECT_FALSE(admob->interstitialLoaded);
    EXPECT_TRUE(admob->rvintiLoaded);  // the rewarded interstitial's flag is the adapter's to clear
    EXPECT_EQ(admob->bannerRetry, 3);
    EXPECT_EQ(admob->rvintiRetry, 3);
    EXPECT_FALSE(admob->CanRetryBannerReq());
    EXPECT_FALSE(admob->CanRetryIntiReq());
    EXPECT_FALSE(admob->CanRetryVideoReq());
    EXPECT_FALSE(admob->CanRetryRVIntiReq());
    EXPECT_EQ(std::count(reported.begin(), reported.end(), AdEvent::rewardvideo_failed), 3);
    EXPECT_EQ(std::count(reported.begin(), reported.end(), AdEvent::rvinterstitial_failed), 3);

    // Init starts the counters again.
    admob->Init(canvas, nullptr);
    EXPECT_TRUE(admob->CanRetryRVIntiReq());
}

TEST_F(AdBaseWorld, WithoutRetryTimesNoFailedLoadIsRetried) {
    auto values = TwoNetworks();
    // Replaces the whole option string, which drops retry_times along with the other options.
    values["ad_opts"] = "banner_on=1;full_on=1";
    Configure(values);
    auto admob = Initialised("admob");
    EXPECT_EQ(admob->retryTimes, 0);
    EXPECT_FALSE(admob->CanRetryIntiReq());
    // With a limit of 0 even a count of 0 is refused, because the count has to be below the limit.
    EXPECT_FALSE(admob->CanRetryReq(0));
}

TEST_F(AdBaseWorld, WithoutIdsTheIdsStayAsTheyWereAndTheFailureIsLogged) {
    Configure(TwoNetworks());
    testing_support::LogLines log;
    auto admob2 = std::make_shared<FakeAdItem>("admob2");
    // Set before Init to show that a failed lookup leaves the id alone instead of clearing it.
    admob2->idBanner = "kept";
    admob2->Init(canvas, nullptr);
    EXPECT_EQ(admob2->idBanner, "kept");
    EXPECT_EQ(WarningsContaining(log, "GetAdIds get ad ids failed."), 1u);
}

TEST_F(AdBaseWorld, OutOfRangePrioritiesAreBoundedWithOneLogLineEach) {
    // A number beyond the range is moved to the nearest bound and logged, even when it is too
    // large for an int. Text that is not a whole number is treated as absent: a new item then
    // keeps its 0, and nothing is logged.
    const struct {
        const char* value;
        int expected;
        std::size_t logLines;
    } cases[] = {
        {"7", 7, 0},
        {"0", 0, 0},
        {"-5", 0, 1},
        {"-99999999999", 0, 1},
        {"2000000", pz::AdBase::kMaxPriority, 1},
        {"99999999999", pz::AdBase::kMaxPriority, 1},
        {"1e30", pz::AdBase::kMaxPriority, 1},
        {"x", 0, 0},    // no number: the current value, as for a missing option
        {"2.5", 0, 0},  // nor is a fraction
    };
    Configure(TwoNetworks());
    for (const auto& c : cases) {
        // Changes the source directly; the new item made below reads the value in its own Init.
        // The log is also new in each round, so the counts do not add up over the cases.
        source->values["full_opts"] = std::string("admob_f=") + c.value;
        testing_support::LogLines log;
        auto admob = Initialised("admob");
        EXPECT_EQ(admob->priorityInterstitial, c.expected) << c.value;
        EXPECT_EQ(WarningsContaining(log, "priority admob_f"), c.logLines) << c.value;
    }
}

TEST_F(AdBaseWorld, UnitIdsWithControlCharactersAreRefusedWithOneLogLineEach) {
    auto values = TwoNetworks();
    // One line feed, one escape character and one carriage return, in two unit ids and the app
    // key: three refusals, hence three log lines. The valid banner id beside them is still taken.
    values["admob_ids"] = "admob_b=ok-banner;admob_f=bad\nid;admob_v=\x1b[31mred;app_key=k\r";
    Configure(values);
    testing_support::LogLines log;
    auto admob = Initialised("admob");
    EXPECT_EQ(admob->idBanner, "ok-banner");
    EXPECT_EQ(admob->idInterstitail, "");
    EXPECT_EQ(admob->idVideo, "");
    EXPECT_EQ(admob->appKey, "");
    EXPECT_EQ(WarningsContaining(log, "has control characters"), 3u);
    // The log line shows the id, never its raw control characters.
    for (const auto& [level, line] : log.all()) {
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_EQ(line.find('\x1b'), std::string::npos);
    }
}

TEST_F(AdBaseWorld, ReportsWithoutACallbackGoNowhere) {
    Configure(TwoNetworks());
    FakeAdItem loose("admob");
    loose.Report(AdEvent::banner_loaded);  // not initialised: no callback, nothing happens
    loose.OnIntiLoadFailed("no callback");
    // The failure is counted although nobody hears of it, so the counter does not depend on the
    // callback.
    EXPECT_EQ(loose.interstitialRetry, 1);
}
