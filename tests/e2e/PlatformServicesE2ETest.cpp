// Reminders, the rating prompt and the quit window's exit end to end: the built game, headless, with
// its schedule file, its preference store and the links it would open (--open-url-log) read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/SavedGame.h"
#include "e2e/SolitaireSession.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace e2e {
namespace {

const std::string kOptions = "UIControl/CanvasFloat/UITipOption/Fit/Panel/";
const std::string kOpenOptions = "click UIControl/Canvas/UIGame/BottomBar/BtnOption";
// The click flips the switch, so the same line turns reminders off in one run and on again in the
// next.
const std::string kToggleReminders = "click " + kOptions + "RowToggleNotification/ToggleNotification";
constexpr const char* kPackagedConfig = "wait 12";  // no remote source: the packaged table after ten seconds
const std::int64_t kLaunch = 1772445600;            // 2026-03-02 10:00:00, the sessions' clock

struct PlatformServicesE2E : ::testing::Test {
    testing_support::TempDir dir;
    // Declared after dir, because members are built in order and the session takes its data folder
    // from it.
    SolitaireSession session{GameBinary(), dir.path() / "data"};

    void SetUp() override {
        // Reminders go to the log, links to a file: nothing reaches the desktop running the tests.
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        session.AddArguments({"--open-url-log", (dir / "urls.txt").string()});
    }

    // Parses without exceptions: a missing or malformed file gives a discarded value, which is why
    // a test checks is_object() before relying on the content.
    nlohmann::json Schedule() const {
        std::ifstream in(dir.path() / "data/PzSdk/notifications.json");
        return nlohmann::json::parse(in, nullptr, false);
    }
    // Keeps the file's order, so comparing with a list also checks the order. The schedule must
    // hold "notifications": a lookup in a const object cannot add a missing key.
    static std::vector<int> Ids(const nlohmann::json& schedule) {
        std::vector<int> ids;
        for (const auto& n : schedule["notifications"]) ids.push_back(n["id"].get<int>());
        return ids;
    }
    // Returns the whole file, or an empty string when no file was written.
    std::string OpenedUrls() const {
        std::ifstream in(dir / "urls.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Reads what PrefsLine() had the script write, so a run must end with that line first. The
    // store keeps each value as a string of JSON, hence the second parse; an absent key gives
    // null.
    nlohmann::json Stored(const std::string& key) const {
        const auto prefs = session.Dump("prefs");
        if (!prefs.contains(key)) return {};
        return nlohmann::json::parse(prefs[key].get<std::string>(), nullptr, false);
    }
    // Whether an analytics service wrote the event into its files under the data folder.
    bool AnalyticsHolds(const std::string& event) const {
        // With the error code a missing analytics folder makes the loop empty instead of throwing.
        std::error_code ec;
        for (const auto& file :
             std::filesystem::recursive_directory_iterator(dir.path() / "data/analytics", ec)) {
            std::ifstream in(file.path());
            for (std::string line; std::getline(in, line);)
                if (line.find(event) != std::string::npos) return true;
        }
        return false;
    }
    std::string PrefsLine() const { return "prefs " + session.File("prefs.json").string(); }
};

// Each id is also the reminder's delay in seconds: 1, 3, 5, 15, 20 and 25 days.
const std::vector<int> kSixReminders{86400, 259200, 432000, 1296000, 1728000, 2160000};

TEST_F(PlatformServicesE2E, AFreshInstallPlansSixRemindersAndTheOptionsSwitchCancelsAndReplansThem) {
    ASSERT_EQ(session.Run({kPackagedConfig, "wait 1"}), 0);
    auto schedule = Schedule();
    ASSERT_TRUE(schedule.is_object()) << session.Log();
    EXPECT_EQ(Ids(schedule), kSixReminders);
    // The first one, for example, is expected near 1772445600 + 11 + 86400 = 1772532011.
    for (const auto& n : schedule["notifications"]) {
        SCOPED_TRACE(n.dump());
        // Planned when the packaged table became ready, about eleven seconds in.
        EXPECT_NEAR(double(n["fireTime"].get<std::int64_t>()), double(kLaunch + 11 + n["id"].get<int>()),
                    2.0);
        EXPECT_EQ(n["title"], "Solitaire");
        EXPECT_EQ(n["repeatSeconds"], 0);
    }
    EXPECT_TRUE(session.LogContains("[Pz.Integration] Init...NotificationManager Ready"));

    // A second session on the same data folder is the next launch of the same install, an hour
    // later and still before any reminder is due.
    SolitaireSession again{GameBinary(), dir.path() / "data"};
    again.SetNow("2026-03-02T11:00:00");
    ASSERT_EQ(again.Run({kPackagedConfig, kOpenOptions, "wait 0.6", kToggleReminders, "frames 2"}), 0);
    schedule = Schedule();
    EXPECT_TRUE(schedule["notifications"].empty());
    EXPECT_FALSE(schedule["enabled"]);
    EXPECT_TRUE(again.LogContains("NotificationManager SetNotificationsEnabled : False"));
    EXPECT_TRUE(AnalyticsHolds("Notification:NtfOff")) << "the switch state reaches analytics";

    // This run starts at 11:00 again and finds the switch stored as off, so the same click now
    // turns it on.
    ASSERT_EQ(again.Run({kPackagedConfig, kOpenOptions, "wait 0.6", kToggleReminders, "frames 2"}), 0);
    schedule = Schedule();
    EXPECT_TRUE(schedule["enabled"]);
    // Must hold before the first entry is read below.
    ASSERT_EQ(Ids(schedule), kSixReminders);
    // One hour for the later clock plus the twelve seconds waited before the options open; the
    // tolerance of three seconds covers the short waits after that.
    const std::int64_t switchedOn = kLaunch + 3600 + 12;
    EXPECT_NEAR(double(schedule["notifications"][0]["fireTime"].get<std::int64_t>()),
                double(switchedOn + 86400), 3.0)
        << "planned again from the moment it was switched on";
}

TEST_F(PlatformServicesE2E, AReminderThatFellDueWhileTheGameWasClosedShowsOnceAtTheNextLaunch) {
    ASSERT_EQ(session.Run({kPackagedConfig}), 0);
    SolitaireSession later{GameBinary(), dir.path() / "data"};
    later.SetNow("2026-03-05T11:00:00");  // the reminders of one and three days fell due; the rest are ahead
    // One second is too short for the packaged table to become ready, so nothing is planned anew
    // and the file shows just what the launch left. Three days and one hour have passed, 262800
    // seconds: 86400 and 259200 are due, 432000 is not.
    ASSERT_EQ(later.Run({"wait 1"}), 0);
    EXPECT_EQ(later.LogCount("Notification shown (no desktop notification service): Solitaire: "), 2);
    EXPECT_EQ(later.LogCount("NotificationManager OnNotificationsReceived"), 1);
    EXPECT_EQ(later.LogCount(" received/triggered"), 2);
    EXPECT_EQ(Ids(Schedule()), (std::vector<int>{432000, 1296000, 1728000, 2160000}));
}

// Three runs share one data folder, so the stored win count and rating carry over from each to the
// next.
TEST_F(PlatformServicesE2E, WithRatePopTwoEverySecondWinAsksAndFiveStarsOpenTheStorePageAndRate) {
    testing_support::LocalHttpServer http;
    http.server.Get("/config.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"app_opts":"ad_after_rate=1;rate_pop=2"})", "application/json");
    });
    ASSERT_TRUE(http.Start());
    session.AddArguments({"--config-url", http.Url("/config.json")});
    // A table one auto-complete away from a win, put back before each run.
    SavedGame game;
    // Suit 1, for example, has its ace to queen on pile 7 and its king alone on column 0; the four
    // suits together make up all 52 cards.
    for (int suit = 1; suit <= 4; ++suit) {
        std::vector<int> foundation;
        for (int rank = 1; rank <= 12; ++rank) foundation.push_back(CardId(suit, rank));
        game.Put(6 + suit, foundation);
        game.Put(suit - 1, {CardId(suit, 13)});
    }
    game.StoreIn(session);
    const std::vector<std::string> win = {
        "wait 0.5", "settle", "wait 2", "click UIControl/Canvas/UIGame/BtnAutoPlay", "wait 8", "dump won"};

    auto first = win;
    first.push_back(PrefsLine());
    ASSERT_EQ(session.Run(first), 0);
    auto dialogs = session.Dump("won")["dialogs"];
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "UITipWin"), dialogs.end()) << dialogs.dump();
    EXPECT_EQ(std::find(dialogs.begin(), dialogs.end(), "UITipRate"), dialogs.end());
    // The count has gone up although no prompt appeared: it follows the wins, and the prompt comes
    // when it reaches two.
    EXPECT_EQ(Stored("RateCtrlSaveDate"), (nlohmann::json{{"askedRateTime", 1}, {"isRated", false}}));

    auto second = win;
    // The star is clicked after "dump won", so that dump still shows the rating prompt and "dump
    // rated" shows what replaced it.
    second.insert(second.end(), {"click StarFive", "wait 1", "dump rated", PrefsLine()});
    ASSERT_EQ(session.Run(second), 0);
    dialogs = session.Dump("won")["dialogs"];
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "UITipRate"), dialogs.end()) << dialogs.dump();
    // Compares the whole file, so exactly one link was opened in the two runs so far.
    EXPECT_EQ(OpenedUrls(), "https://play.google.com/store/apps/details?id=com.pzstudio.Solitaire\n");
    EXPECT_EQ(Stored("RateCtrlSaveDate"), (nlohmann::json{{"askedRateTime", 2}, {"isRated", true}}));
    dialogs = session.Dump("rated")["dialogs"];
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "UITipWin"), dialogs.end())
        << "the win dialog follows";

    // The first script serves again, as no star is to be clicked; isRated is already stored as
    // true.
    ASSERT_EQ(session.Run(first), 0);
    dialogs = session.Dump("won")["dialogs"];
    EXPECT_EQ(std::find(dialogs.begin(), dialogs.end(), "UITipRate"), dialogs.end()) << "never asked again";
    EXPECT_TRUE(session.LogContains("RateController not allow to rate or already rated!"));
}

// The dump comes after the click on Exit, so it also shows that the process keeps running and
// still obeys the script.
TEST_F(PlatformServicesE2E, TheQuitWindowsExitSendsTheGameToTheBackground) {
    ASSERT_EQ(
        session.Run({"wait 2.5", "key back", "frames 3",
                     "click UIControl/CanvasAd/PzQuitWindow/Fit/Panel/Exit", "frames 3", "dump exited"}),
        0);
    // Headless there is no window to minimise: the app goes to the background, where the game saves.
    EXPECT_TRUE(session.Dump("exited")["paused"]);
}

TEST_F(PlatformServicesE2E, ADamagedScheduleFileIsLoggedOnceAndPlannedAfresh) {
    // The game has not run yet in this folder, so the test makes the directory itself.
    std::filesystem::create_directories(dir.path() / "data/PzSdk");
    // The text breaks off inside the first entry, so it is not valid JSON. The unnamed stream
    // closes at the end of the statement, which puts the text on disk before the game starts.
    std::ofstream(dir.path() / "data/PzSdk/notifications.json")
        << R"({"enabled":true,"notifications":[{"id":8)";
    // The wait must outlast the ten seconds before the packaged table is used, since the reminders
    // are planned only then.
    ASSERT_EQ(session.Run({kPackagedConfig}), 0);
    EXPECT_EQ(session.LogCount("the stored reminders are unreadable"), 1);
    EXPECT_EQ(Ids(Schedule()), kSixReminders) << "planned afresh over the damaged file";
}

}  // namespace
}  // namespace e2e
