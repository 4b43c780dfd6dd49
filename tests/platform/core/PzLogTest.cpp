/*
 * Checks how log calls turn into lines of the engine's log: the time stamp, the tag, the level,
 * and the mask that lets a level through. The app starts at a fixed time and a sink collects the
 * lines, so whole texts can be compared. The mask belongs to the app, while the switch of the
 * engine's log is shared by the whole process.
 */
#include "engine/App.h"
#include "platform/core/LogLines.h"
#include "platform/core/PzLog.h"

#include <gtest/gtest.h>

using engine::LogLevel;
using pz::PzLog;
using testing_support::LogLines;

namespace {

engine::AppOptions At2024() {
    engine::AppOptions options;
    options.now = engine::DateTime{2024, 3, 5, 7, 8, 9};
    return options;
}

// SetLogType reaches the engine's log, which every test shares: put it back.
struct PzLogTest : testing::Test {
    ~PzLogTest() override { engine::Log::SetEnabled(true); }
    engine::App app{At2024()};
    // Built after the app, so lines written while the app starts are not collected and the
    // expected lists hold just what the test caused.
    LogLines log;
};

}  // namespace

TEST_F(PzLogTest, LinesCarryTheAppTimeTheTagAndGoToTheMatchingEngineLevel) {
    PzLog::Debug("d");
    PzLog::Info("i", "[Pz.ANALYTICS]");
    PzLog::Warning("w");
    PzLog::Error("e");
    PzLog::IntegrationLog("ok");
    app.Advance(2.5);  // the app's clock, not the system's, moves the stamp
    // The clock has gone from 07:08:09 to 07:08:11.5, and the stamp shows whole seconds, hence 11.
    PzLog::Info("later");
    const std::vector<std::pair<LogLevel, std::string>> expected = {
        {LogLevel::Debug, "2024-03-05 07:08:09 [Pz] d"},
        {LogLevel::Info, "2024-03-05 07:08:09 [Pz.ANALYTICS] i"},
        {LogLevel::Warning, "2024-03-05 07:08:09 [Pz] w"},
        {LogLevel::Error, "2024-03-05 07:08:09 [Pz] e"},
        {LogLevel::Info, "2024-03-05 07:08:09 [Pz.Integration] ok"},
        {LogLevel::Info, "2024-03-05 07:08:11 [Pz] later"},
    };
    EXPECT_EQ(log.all(), expected);
}

TEST_F(PzLogTest, TheMaskDecidesEachLevel) {
    struct Case {
        int mask;
        bool debug, info, warning, error;
    };
    // 15 has the bits of all four levels set; the other masks are combined from the named flags.
    const Case cases[] = {
        {15, true, true, true, true},
        {PzLog::Enable_Warning | PzLog::Enable_Error, false, false, true, true},
        {PzLog::Enable_Debug, true, false, false, false},
        {PzLog::Enable_Info | PzLog::Enable_Error, false, true, false, true},
    };
    EXPECT_EQ(PzLog::flag(), 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        PzLog::SetLogType(c.mask);
        // SetLogType writes its own report at Info, which would be counted as well if it were not
        // cleared first.
        log.Clear();
        PzLog::Debug("x");
        PzLog::Info("x");
        PzLog::Warning("x");
        PzLog::Error("x");
        // The bool becomes the expected number of lines: one if the level is let through, none if
        // not.
        EXPECT_EQ(log.At(LogLevel::Debug).size(), size_t(c.debug));
        EXPECT_EQ(log.At(LogLevel::Info).size(), size_t(c.info));
        EXPECT_EQ(log.At(LogLevel::Warning).size(), size_t(c.warning));
        EXPECT_EQ(log.At(LogLevel::Error).size(), size_t(c.error));
    }
}

TEST_F(PzLogTest, SetLogTypeSwitchesTheEngineLogAndReportsEveryLevel) {
    PzLog::SetLogType(PzLog::Enable_None);
    EXPECT_FALSE(engine::Log::IsEnabled());
    EXPECT_TRUE(log.all().empty());  // not even the report gets through

    // The new mask has to be in force before the report is written: Info was still off from the
    // call above, yet four Info lines arrive.
    PzLog::SetLogType(PzLog::Enable_Info | PzLog::Enable_Error);
    EXPECT_TRUE(engine::Log::IsEnabled());
    EXPECT_EQ(log.At(LogLevel::Info), (std::vector<std::string>{
                                          "2024-03-05 07:08:09 [Pz] IsAllow Enable_Debug false",
                                          "2024-03-05 07:08:09 [Pz] IsAllow Enable_Info true",
                                          "2024-03-05 07:08:09 [Pz] IsAllow Enable_Warning false",
                                          "2024-03-05 07:08:09 [Pz] IsAllow Enable_Error true",
                                      }));
}

TEST_F(PzLogTest, EveryAppStartsWithTheFullMask) {
    PzLog::SetLogType(PzLog::Enable_Error);
    {
        engine::App other;
        EXPECT_EQ(PzLog::flag(), 15);
    }
    // The inner app began with 15 and left the outer app's mask as it was set.
    EXPECT_EQ(PzLog::flag(), PzLog::Enable_Error);
}
