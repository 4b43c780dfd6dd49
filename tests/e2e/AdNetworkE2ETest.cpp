// The simulated ad network in the built game: where its banner sits against the game screen's buttons,
// and what a bad --ads-sim does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/SolitaireSession.h"
#include "support/TempDir.h"

namespace {

// The packaged table takes over after ten seconds; the first loads then take a fifth of a second.
const std::vector<std::string> kAdsReady = {"wait 11", "settle", "wait 1", "settle", "dump ready"};

struct AdNetworkE2E : testing::Test {
    testing_support::TempDir dir;
    e2e::SolitaireSession session{e2e::GameBinary(), dir / "data"};
};

double BottomOf(const nlohmann::json& rect) {
    return rect[1].get<double>() + rect[3].get<double>();
}

}  // namespace

// A phone's bottom banner covers what lies under it: the button bar moves up above it, and back down
// when there is none.
TEST_F(AdNetworkE2E, TheButtonBarSitsAboveABottomBanner) {
    struct Case {
        const char* fill;
        bool banner;
    };
    for (const Case c : {Case{"fill=1,latency=0.2", true}, Case{"fill=1,fill.banner=0,latency=0.2", false}}) {
        SCOPED_TRACE(c.fill);
        testing_support::TempDir data;
        e2e::SolitaireSession run{e2e::GameBinary(), data / "data"};
        run.AddArguments({"--ads-sim", c.fill});
        ASSERT_EQ(run.Run(kAdsReady), 0) << run.Log();
        const auto dump = run.Dump("ready");
        EXPECT_EQ(dump["ads"]["banner"].is_string(), c.banner) << dump["ads"];
        const double bottom = BottomOf(dump["bars"]["BottomBar"]);
        // 720 x 1280 is the design size: the banner is 100 px high.
        EXPECT_NEAR(bottom, c.banner ? 1180 : 1280, 1);
        EXPECT_NEAR(BottomOf(dump["bars"]["BottomBar/BtnUndo"]), c.banner ? 1180 : 1280, 20);
    }
}

TEST_F(AdNetworkE2E, ABadSettingIsLoggedOnceAndThePackagedSettingsPlayOn) {
    session.AddArguments({"--ads-sim", "fill=1,latency=banana"});
    ASSERT_EQ(session.Run(kAdsReady), 0) << session.Log();
    EXPECT_EQ(session.LogCount("--ads-sim ignored"), 1);
    // The packaged settings: every banner fills, within two seconds.
    EXPECT_EQ(session.Dump("ready")["ads"]["banner"], "admob");
}
