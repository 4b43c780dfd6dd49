// The game's remote configuration end to end: the built game, headless, fetching from a server the
// test starts on 127.0.0.1, or falling back to its packaged table.
#include <gtest/gtest.h>

#include "e2e/SolitaireSession.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace {

// Each test gets its own folder, server and session. `dir` is declared before `session` because
// the session's data path is built from it.
struct RemoteConfigE2E : testing::Test {
    testing_support::TempDir dir;
    testing_support::LocalHttpServer http;
    e2e::SolitaireSession session{e2e::GameBinary(), dir / "data"};

    void SetUp() override {
        // Both strings in this JSON pack several options. `full_on=0` is what the first test reads
        // back as `showInterstitial` false, and `forchild=16` as `forChildAge` 16. The two
        // top-level keys give the settings count of 2 in the log.
        http.server.Get("/config.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(
                R"({"ad_opts":"banner_on=1;full_on=0;rewardedvideo_on=1","age_opts":"forchild=16"})",
                "application/json");
        });
        // A fatal failure here keeps the test body from running without a server.
        ASSERT_TRUE(http.Start());
    }
};

}  // namespace

TEST_F(RemoteConfigE2E, AServedValueTurnsInterstitialsOff) {
    session.AddArguments({"--config-url", http.Url("/config.json")});
    // The loading screen starts the configuration at its 78 % step; settle lets the answer in.
    ASSERT_EQ(session.Run({"wait 0.5", "settle", "wait 1.5", "dump served"}), 0);
    const auto config = session.Dump("served")["adConfig"];
    ASSERT_TRUE(config.is_object());
    EXPECT_TRUE(config["ready"]);
    EXPECT_EQ(config["mode"], 2);  // the engine's remote settings
    EXPECT_FALSE(config["showInterstitial"]);
    EXPECT_TRUE(config["showBanner"]);
    EXPECT_EQ(config["forChildAge"], 16);
    EXPECT_TRUE(session.LogContains("EngineRemoteConfig updated, settings count: 2"));
}

TEST_F(RemoteConfigE2E, WithoutAServerThePackagedTableServesAfterTenSecondsOfVirtualTime) {
    // The address is taken while the server still runs; after `Stop` the game is sent to a port
    // where this server no longer answers.
    const std::string gone = http.Url("/config.json");
    http.Stop();
    session.AddArguments({"--config-url", gone});
    // The waits add up to 9.5 seconds at the first dump and 11.1 at the second, so the two dumps
    // fall on either side of the ten-second limit.
    ASSERT_EQ(session.Run({"wait 0.5", "settle", "wait 9", "dump waiting", "wait 1.6", "dump fallen-back"}),
              0);
    EXPECT_FALSE(session.Dump("waiting")["adConfig"]["ready"]);
    const auto config = session.Dump("fallen-back")["adConfig"];
    EXPECT_TRUE(config["ready"]);
    EXPECT_EQ(config["mode"], 1);  // the packaged table
    EXPECT_TRUE(config["showInterstitial"]);
    EXPECT_EQ(config["show_interval"], 3);
    EXPECT_TRUE(session.LogContains("remote settings: no settings from " + gone));
    EXPECT_TRUE(session.LogContains("Init...AdConfig, local config ready."));
}

TEST_F(RemoteConfigE2E, ThePlainGameWithNoAddressUsesThePackagedTable) {
    ASSERT_EQ(session.Run({"wait 11", "dump plain"}), 0);
    const auto config = session.Dump("plain")["adConfig"];
    EXPECT_TRUE(config["ready"]);
    EXPECT_EQ(config["mode"], 1);
    EXPECT_EQ(config["providers"], (nlohmann::json{"admob", "own"}));
}

TEST_F(RemoteConfigE2E, ABadSettleLineStopsTheScript) {
    // `Run` hands back the raw status from `pclose`, which holds the exit code in its second byte:
    // exit code 2 reads as 512.
    EXPECT_EQ(session.Run({"settle soon"}), 2 << 8);
    EXPECT_TRUE(session.LogContains("settle takes at most one argument"));
    // This run replaces the log, so the message of the failed run has to be checked before it.
    EXPECT_EQ(session.Run({"settle 0.5", "quit"}), 0);
}
