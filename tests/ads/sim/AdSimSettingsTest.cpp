/*
 * Checks how the settings of the simulated ad network are read from a command-line list of
 * "key=value" entries and from a JSON document, both laid over built-in defaults. Either source is
 * checked as a whole, and a bad one leaves the settings as they were and fills in an error. The
 * last test goes one level up, to the loading that combines the packaged settings with the command
 * line.
 */
#include "ads/sim/AdSimSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/sim/SimulatedAdNetwork.h"
#include "engine/App.h"
#include "engine/Log.h"

namespace pz::sim {
namespace {

// A plain key sets every format and "key.format" sets one, so "fill=1,fill.video=0" leaves banners
// at 1 and videos at 0. A single latency becomes both ends of the range. Only the interstitial
// countdown is given, so the video keeps its default of 15.
TEST(AdSimSettingsTest, OverridesApplyPerFormatOrToEveryFormat) {
    AdSimSettings s;
    std::string error;
    ASSERT_TRUE(
        s.ApplyOverrides("fill=1,latency=0.2,fill.video=0,countdown.interstitial=3,close=0,"
                         "nofill=ca-app-pub-1/2,init=0,refresh=0",
                         error))
        << error;
    EXPECT_EQ(s.Fill(AdSimFormat::Banner), 1);
    EXPECT_EQ(s.Fill(AdSimFormat::Video), 0);
    EXPECT_EQ(s.latencyMin, 0.2);
    EXPECT_EQ(s.latencyMax, 0.2);
    EXPECT_EQ(s.Countdown(AdSimFormat::Interstitial), 3);
    EXPECT_EQ(s.Countdown(AdSimFormat::Video), 15);
    EXPECT_EQ(s.CloseAfter(AdSimFormat::Video), 0);
    EXPECT_EQ(s.noFillUnits, std::vector<std::string>{"ca-app-pub-1/2"});
    EXPECT_EQ(s.initDelay, 0);
    EXPECT_EQ(s.bannerRefresh, 0);

    // A second call builds on the same settings. Here the colon gives the two ends of the range
    // separately.
    ASSERT_TRUE(s.ApplyOverrides("latency=0.1:0.4", error)) << error;
    EXPECT_EQ(s.latencyMin, 0.1);
    EXPECT_EQ(s.latencyMax, 0.4);
}

// The close time is capped when it is read: with a countdown of 4 and a close time of 30, the
// answer is 4.
TEST(AdSimSettingsTest, CloseButtonNeverWaitsPastTheCountdown) {
    AdSimSettings s;
    std::string error;
    ASSERT_TRUE(s.ApplyOverrides("countdown.video=4,close.video=30", error)) << error;
    EXPECT_EQ(s.CloseAfter(AdSimFormat::Video), 4);
}

// A list is taken whole or not at all. An entry that is fine by itself must have no effect when
// another one in the list is bad, wherever that one stands.
TEST(AdSimSettingsTest, AnyBadOverrideChangesNothing) {
    const std::vector<std::string> bad = {
        "",                          // nothing
        "fill",                      // no value
        "=1",                        // no key
        "fill=2",                    // a rate above 1
        "fill=-0.1",                 // below 0
        "fill=nan",                  // not finite
        "fill=1x",                   // trailing junk
        "latency=-1",                // negative time
        "latency=2:1",               // minimum above maximum
        "latency=1:",                // half a range
        "countdown=99999",           // beyond an hour
        "countdown.foo=1",           // unknown format
        "speed=1",                   // unknown key
        "fill=1,,latency=0.2",       // an empty entry
        "fill=1,latency=oops",       // a good entry before a bad one
        "nofill=",                   // an empty unit id
        "nofill=ca-app-pub-1/2\n3",  // a control character
        "fillx=1",                   // a key that only starts like one
    };
    for (const std::string& text : bad) {
        // Fresh settings for each text keep one bad case from hiding behind the effects of
        // another.
        AdSimSettings s;
        std::string error;
        EXPECT_FALSE(s.ApplyOverrides(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        const AdSimSettings defaults;
        EXPECT_EQ(s.fill, defaults.fill) << text;
        EXPECT_EQ(s.latencyMin, defaults.latencyMin) << text;
        EXPECT_EQ(s.latencyMax, defaults.latencyMax) << text;
        EXPECT_EQ(s.countdown, defaults.countdown) << text;
        EXPECT_TRUE(s.noFillUnits.empty()) << text;
    }
}

TEST(AdSimSettingsTest, JsonDocumentOverTheDefaults) {
    AdSimSettings s;
    std::string error;
    // The latency is an array of minimum and maximum, and the values per format are objects keyed
    // by the lower-case format name. Formats that are not named keep their defaults, as the
    // banner's fill rate of 1 shows.
    ASSERT_TRUE(s.ApplyJson(R"({"latency": [0.1, 0.3], "fill": {"video": 0.5}, "countdown": {"appopen": 2},
                              "closeAfter": {"interstitial": 1}, "noFillUnits": ["ca-app-pub-9/9"]})",
                            error))
        << error;
    EXPECT_EQ(s.latencyMin, 0.1);
    EXPECT_EQ(s.latencyMax, 0.3);
    EXPECT_EQ(s.Fill(AdSimFormat::Video), 0.5);
    EXPECT_EQ(s.Fill(AdSimFormat::Banner), 1);
    EXPECT_EQ(s.Countdown(AdSimFormat::AppOpen), 2);
    EXPECT_EQ(s.CloseAfter(AdSimFormat::Interstitial), 1);

    // In order: not an object, cut short, one number where a pair belongs, a rate given as text,
    // an unknown format, a unit id that is not text, and a negative time.
    for (const char* bad : {"[]", "{", R"({"latency": 1})", R"({"fill": {"video": "x"}})",
                            R"({"fill": {"tv": 1}})", R"({"noFillUnits": [1]})", R"({"initDelay": -2})"}) {
        AdSimSettings t;
        EXPECT_FALSE(t.ApplyJson(bad, error)) << bad;
        EXPECT_EQ(t.Fill(AdSimFormat::Video), AdSimSettings{}.Fill(AdSimFormat::Video)) << bad;
    }
}

TEST(AdSimSettingsTest, BadCommandLineLogsOneLineAndKeepsThePackagedSettings) {
    engine::App app;
    std::vector<std::string> lines;
    // The sink is added before both loads, so the single line expected below also proves that an
    // empty command line logs nothing.
    const int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view text) {
        if (text.find("[AdSim]") != std::string_view::npos) lines.emplace_back(text);
    });
    const AdSimSettings packaged = SimulatedAdNetwork::LoadSettings(app, "");
    // The valid fill entry is dropped along with the bad latency, and the result is the packaged
    // settings again.
    const AdSimSettings loaded = SimulatedAdNetwork::LoadSettings(app, "fill=1,latency=banana");
    // The sink writes into a local vector, so it is removed before the first assertion that could
    // leave the function early.
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("latency"), std::string::npos);
    EXPECT_EQ(loaded.fill, packaged.fill);
    EXPECT_EQ(loaded.latencyMin, packaged.latencyMin);
}

}  // namespace
}  // namespace pz::sim
