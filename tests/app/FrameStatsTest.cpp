#include "app/FrameStats.h"

#include <gtest/gtest.h>

using app::FrameStats;
using Phase = FrameStats::Phase;

namespace {

// Two quick loading frames, one slow one, then the deal and play: the table first takes input on the
// fifth frame. On a 60 Hz display no frame after the first is shorter than a refresh, and a slow one
// takes its own time.
TEST(FrameStats, ReportsWhenTheTableTookInputAndEachPhasesTimes) {
    FrameStats stats(FrameStats::Clock::now());
    stats.FirstFrameShown();
    stats.Add(1, 1, Phase::Loading);
    stats.Add(2, 3, Phase::Loading);
    stats.Add(10, 30, Phase::Loading);
    stats.Add(0.5, 2, Phase::Deal);
    stats.Add(0.5, 2, Phase::Play);
    stats.Add(0.5, 2, Phase::Play);
    const std::string report = stats.Report();

    EXPECT_NE(report.find("frames: 6\n"), std::string::npos) << report;
    const auto line = report.find("launch to interactive table: frame 5, ");
    ASSERT_NE(line, std::string::npos) << report;
    // The first frame's own time (under a millisecond here), two refreshes, the slow frame, one refresh.
    const double shown = std::stod(report.substr(line + 38));
    EXPECT_NEAR(shown, 3 * 1000.0 / 60.0 + 40, 1.5) << report;

    EXPECT_NE(report.find("  loading (3 frames) draw ms: p50 3.000  p99 30.000"), std::string::npos)
        << report;
    EXPECT_NE(report.find("  deal (1 frames) update ms: p50 0.500"), std::string::npos) << report;
    EXPECT_NE(report.find("  play (2 frames) draw ms: p50 2.000"), std::string::npos) << report;
    EXPECT_EQ(report.find("auto-complete"), std::string::npos) << "a phase without frames is left out";
}

// Only frames from the interactive one on count: slow loading frames are expected, a slow frame of play
// is what a player feels.
TEST(FrameStats, ReportsTheLongestFrameOnceTheTableIsInteractive) {
    FrameStats stats(FrameStats::Clock::now());
    stats.FirstFrameShown();
    stats.Add(40, 60, Phase::Loading);
    stats.Add(0.5, 2, Phase::Play);
    stats.Add(1, 20, Phase::Play);
    stats.Add(0.5, 3, Phase::Deal);
    stats.Add(17, 1, Phase::Play);
    const std::string report = stats.Report();
    EXPECT_NE(report.find("longest frame once interactive: frame 3, 21.000 ms (update 1.000 + draw 20.000); "
                          "2 frames over 16.7 ms\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("slowest frames once interactive: 2 2.500 3 21.000 4 3.500 5 18.000\n"),
              std::string::npos)
        << report;
}

}  // namespace

namespace {

// A script's marks split the frames into named sections whose whole frame times (update and draw) are
// reported on their own; frames before the first mark belong to none.
TEST(FrameStats, MarkedSectionsReportTheirOwnFrames) {
    FrameStats stats(FrameStats::Clock::now());
    stats.FirstFrameShown();
    stats.Add(1, 1, Phase::Play);
    stats.Mark("open");
    stats.Add(2, 10, Phase::Play);
    stats.Add(1, 3, Phase::Play);
    stats.Mark("scroll");
    stats.Add(1, 5, Phase::Play);
    stats.Mark("empty");
    const std::string report = stats.Report();
    EXPECT_NE(report.find("  mark open (2 frames) frame ms: p50 12.000  p99 12.000  max 12.000"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("  mark scroll (1 frames) draw ms: p50 5.000"), std::string::npos) << report;
    EXPECT_EQ(report.find("mark empty"), std::string::npos) << "a section without frames is left out";
}

}  // namespace
