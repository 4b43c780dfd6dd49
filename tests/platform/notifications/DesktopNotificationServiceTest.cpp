// The desktop's notification service: the schedule kept in the data folder across launches, reminders
// shown when due (and those that fell due while the game was closed, once), clicks, and whatever a
// damaged schedule file can hold.
#include "platform/notifications/DesktopNotificationService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/PlatformServices.h"
#include "platform/ConfigWorld.h"
#include "platform/core/LogLines.h"
#include "platform/notifications/NotificationSchedule.h"
#include "support/TempDir.h"

using pz::DesktopNotificationService;
using pz::LocalNotification;
using pz::NotificationSchedule;

namespace {

// In seconds, and 64 bits wide like the epoch times it is added to.
constexpr std::int64_t kDay = 86400;

// Keeps what the desktop was asked to show.
struct ShownNotifier : pz::DesktopNotifier {
    // Points at the list in Launch, because the notifier itself is handed over to the service.
    std::vector<LocalNotification>* shown;
    explicit ShownNotifier(std::vector<LocalNotification>* into) : shown(into) {}
    bool Show(const LocalNotification& n) override {
        shown->push_back(n);
        return true;
    }
};

// One run of the game. Building it starts the service on the given folder and clock, and
// destroying it closes the service, so a second Launch on the same folder stands for the next
// start. The service is declared after the app and the list of shown reminders, so it is destroyed
// before them.
struct Launch {
    engine::App app;
    std::vector<LocalNotification> shown;
    ShownNotifier* notifier = nullptr;
    std::unique_ptr<DesktopNotificationService> service;
    std::vector<std::vector<int>> received;
    std::vector<int> clicked;

    Launch(const std::filesystem::path& dataDir, engine::DateTime now)
        : app(testing_support::FixedClock(dataDir, now)) {
        auto owned = std::make_unique<ShownNotifier>(&shown);
        // The raw pointer is taken before ownership moves to the service; tests use it to play the
        // desktop's part and report clicks.
        notifier = owned.get();
        service = std::make_unique<DesktopNotificationService>(app, std::move(owned));
        // The callbacks are set before Initialize because reminders that fell due while the game
        // was closed are reported from there.
        service->onReceived = [this](const std::vector<LocalNotification>& list) {
            std::vector<int> ids;
            for (const auto& n : list) ids.push_back(n.id);
            received.push_back(ids);
        };
        service->onClicked = [this](const LocalNotification& n) { clicked.push_back(n.id); };
        service->Initialize({});
    }
    // Seconds since the epoch on the app's clock, the same scale as a reminder's fireTime.
    std::int64_t Now() { return app.localTime().Now().SecondsSinceEpoch(); }
    // Moves the clock in quarter-second steps and then updates the service, so what fell due on
    // the way has been shown when this returns.
    void Advance(double seconds) {
        app.Advance(seconds, 0.25f);
        service->Update();
    }
};

const engine::DateTime kStart{2026, 3, 2, 10, 0, 0};

// Keeps the order of the list, so comparing ids checks the order of the reminders as well.
std::vector<int> Ids(const std::vector<LocalNotification>& list) {
    std::vector<int> ids;
    for (const auto& n : list) ids.push_back(n.id);
    return ids;
}

}  // namespace

TEST(DesktopNotificationService, TheScheduleOutlivesTheProcessAndAnIdScheduledAgainReplacesItsReminder) {
    testing_support::TempDir dir;
    {
        Launch first(dir.path(), kStart);
        first.service->ScheduleOneTime(kDay, "Solitaire", "one", 86400,
                                       pz::NotificationUserData{{"open_url", "u"}}, "", 1);
        first.service->ScheduleOneTime(3 * kDay, "Solitaire", "three", 259200, std::nullopt, "", 1);
        // The id 86400 is already taken, so this replaces the first reminder as a whole, its user
        // data included, and keeps its place at the front of the list.
        first.service->ScheduleOneTime(kDay, "Solitaire", "one again", 86400, std::nullopt, "", 1);
        first.service->ScheduleRepeating(kStart.AddDays(1), kDay, "Solitaire", "daily", 10, std::nullopt, "",
                                         1);
        EXPECT_TRUE(first.shown.empty());
    }
    // Checked after the first run has closed, since the file is written off the main thread and
    // closing finishes the write.
    ASSERT_TRUE(std::filesystem::exists(dir / DesktopNotificationService::kScheduleFile));
    Launch second(dir.path(), kStart.AddSeconds(60));
    ASSERT_EQ(Ids(second.service->scheduled()), (std::vector<int>{86400, 259200, 10}));
    const LocalNotification& replaced = second.service->scheduled()[0];
    EXPECT_EQ(replaced.text, "one again");
    EXPECT_TRUE(replaced.userData.empty());
    // The stored time is absolute: the second launch comes 60 seconds later and does not push it
    // back.
    EXPECT_EQ(replaced.fireTime, kStart.SecondsSinceEpoch() + kDay);
    EXPECT_EQ(second.service->scheduled()[2].repeatSeconds, kDay);
    EXPECT_TRUE(second.received.empty());
}

TEST(DesktopNotificationService, ADueReminderShowsOnceWhileTheGameRunsAndARepeatingOneComesBackNextInterval) {
    testing_support::TempDir dir;
    Launch run(dir.path(), kStart);
    run.service->ScheduleOneTime(5, "Solitaire", "soon", 5, std::nullopt, "", 1);
    run.service->ScheduleRepeating(kStart.AddSeconds(10), 300, "Solitaire", "every five minutes", 1,
                                   std::nullopt, "", 1);
    // The checks fall at 4, 6, 11, 71 and 311 seconds after the start. The one-time reminder is
    // due at 5, the repeating one at 10 and again at 310.
    run.Advance(4);
    EXPECT_TRUE(run.shown.empty());
    run.Advance(2);
    EXPECT_EQ(Ids(run.shown), std::vector<int>{5});
    // The outer list has one entry per report and the inner one holds the ids reported together.
    EXPECT_EQ(run.received, std::vector<std::vector<int>>{{5}});
    run.Advance(5);
    EXPECT_EQ(Ids(run.shown), (std::vector<int>{5, 1}));
    run.Advance(60);
    EXPECT_EQ(run.shown.size(), 2u) << "nothing again before the next interval";
    ASSERT_EQ(Ids(run.service->scheduled()), std::vector<int>{1}) << "the one-time reminder is gone";
    // The next time is counted from the planned 10 seconds, not from the 11 at which it was shown,
    // so a late update does not shift the rhythm: 10 + 300 = 310.
    EXPECT_EQ(run.service->scheduled()[0].fireTime, kStart.SecondsSinceEpoch() + 310);
    run.Advance(240);
    EXPECT_EQ(Ids(run.shown), (std::vector<int>{5, 1, 1}));
}

TEST(DesktopNotificationService, RemindersThatFellDueWhileClosedShowOnceAtTheNextLaunchHoweverLongAgo) {
    testing_support::TempDir dir;
    {
        Launch first(dir.path(), kStart);
        first.service->ScheduleOneTime(kDay, "Solitaire", "tomorrow", 86400, std::nullopt, "", 1);
        first.service->ScheduleOneTime(30 * kDay, "Solitaire", "next month", 2592000, std::nullopt, "", 1);
        first.service->ScheduleRepeating(kStart.AddDays(1), kDay, "Solitaire", "daily", 10, std::nullopt, "",
                                         1);
    }
    // More than three years after the first run, so the daily reminder has missed over a thousand
    // of its times.
    const engine::DateTime later{2029, 7, 1, 12, 0, 0};
    Launch second(dir.path(), later);
    EXPECT_EQ(Ids(second.shown), (std::vector<int>{86400, 2592000, 10}))
        << "one each, not one per missed day";
    // All three arrive in a single report, made while the launch is still initializing.
    EXPECT_EQ(second.received, (std::vector<std::vector<int>>{{86400, 2592000, 10}}));
    ASSERT_EQ(Ids(second.service->scheduled()), std::vector<int>{10});
    const auto next = engine::DateTime::FromSecondsSinceEpoch(second.service->scheduled()[0].fireTime);
    // Today's 10:00 has passed at 12:00, so the reminder moves to 10:00 tomorrow and keeps its
    // hour of the day.
    EXPECT_EQ(next, (engine::DateTime{2029, 7, 2, 10, 0, 0})) << "the next daily time after now";
    second.Advance(1);
    EXPECT_EQ(second.shown.size(), 3u);

    Launch third(dir.path(), later.AddSeconds(60));
    EXPECT_TRUE(third.shown.empty()) << "what was shown is not shown again";
}

TEST(DesktopNotificationService, AClickRaisesTheWindowAndIsReportedWithItsReminder) {
    testing_support::TempDir dir;
    Launch run(dir.path(), kStart);
    int raised = 0;
    // Counts the requests to bring the window forward.
    run.app.Service<engine::PlatformServices>().SetRaiseWindow([&] { ++raised; });
    run.service->ScheduleOneTime(1, "Solitaire", "come back", 7, std::nullopt, "", 1);
    // The reminder is scheduled but not yet shown, so a click under its id is ignored: no window
    // is raised and nothing is reported.
    run.notifier->onClicked(7);
    EXPECT_EQ(raised, 0) << "nothing shown under that id yet";
    run.Advance(2);
    run.notifier->onClicked(7);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(run.clicked, std::vector<int>{7});
}

TEST(DesktopNotificationService, SwitchedOffNothingShowsAndTheSwitchIsKeptAcrossLaunches) {
    testing_support::TempDir dir;
    {
        Launch first(dir.path(), kStart);
        first.service->ScheduleOneTime(1, "Solitaire", "x", 1, std::nullopt, "", 1);
        // The reminder falls due one second in while the switch is off. It is held back and not
        // dropped, which is why it can still be shown in the next run.
        first.service->SetEnabled(false);
        first.Advance(5);
        EXPECT_TRUE(first.shown.empty());
    }
    Launch second(dir.path(), kStart.AddDays(1));
    // Read back from the schedule file, where the switch is stored next to the reminders.
    EXPECT_FALSE(second.service->IsEnabled());
    EXPECT_TRUE(second.shown.empty());
    second.service->SetEnabled(true);
    // The reminder is a day overdue by now, and the first update after switching on shows it.
    second.Advance(1);
    EXPECT_EQ(Ids(second.shown), std::vector<int>{1});
    second.service->CancelAll();
    Launch third(dir.path(), kStart.AddDays(2));
    EXPECT_TRUE(third.service->scheduled().empty());
}

// The file is written off the main thread: whatever a burst of changes ends with is what the file holds,
// whether the service is flushed or simply closed, and a write that fails is still reported.
TEST(DesktopNotificationService, ABurstOfChangesEndsOnDiskAsTheLastOneLeftItFlushedOrClosed) {
    // With a flush the file is also read while the service is still open; without one, closing
    // alone has to bring the last state to disk.
    for (const bool flush : {true, false}) {
        SCOPED_TRACE(flush ? "flushed" : "closed");
        testing_support::TempDir dir;
        const auto file = dir / DesktopNotificationService::kScheduleFile;
        // Lives outside the run because it is compared again after the service is gone. Three
        // rounds over the same six ids leave six reminders, all with the text of the last round.
        std::vector<int> planned;
        {
            Launch run(dir.path(), kStart);
            // What the reminder planner does once the configuration arrives, and again over it.
            for (int round = 0; round < 3; ++round)
                for (int day : {1, 3, 5, 15, 20, 25})
                    run.service->ScheduleOneTime(day * kDay, "Solitaire", "round " + std::to_string(round),
                                                 day * int(kDay), std::nullopt, "", 1);
            // The last change of the burst, so finding the switch off in the file shows that no
            // earlier state was the final one written.
            run.service->SetEnabled(false);
            planned = Ids(run.service->scheduled());
            if (flush) {
                run.service->Flush();
                std::vector<std::string> problems;
                const auto stored = NotificationSchedule::Load(file, problems);
                EXPECT_EQ(Ids(stored.notifications), planned);
                EXPECT_FALSE(stored.enabled);
                EXPECT_EQ(stored.notifications.back().text, "round 2");
            }
        }
        std::vector<std::string> problems;
        const auto stored = NotificationSchedule::Load(file, problems);
        EXPECT_TRUE(problems.empty());
        EXPECT_EQ(Ids(stored.notifications), planned);
        EXPECT_FALSE(stored.enabled);
        ASSERT_FALSE(stored.notifications.empty());
        EXPECT_EQ(stored.notifications.back().text, "round 2");
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp")) << "no side file left behind";
    }
}

TEST(DesktopNotificationService, AScheduleThatCannotBeWrittenIsAWarningOnTheMainThread) {
    testing_support::TempDir dir;
    // A plain file takes the name of the folder the schedule belongs in, so the folder cannot be
    // made and the write fails.
    std::ofstream(dir / "PzSdk") << "a file where the folder should be";
    testing_support::LogLines log;
    Launch run(dir.path(), kStart);
    run.service->ScheduleOneTime(kDay, "Solitaire", "x", 86400, std::nullopt, "", 1);
    // Waits for the write to end and brings its failure back to this thread, so the warning is in
    // the log when it is read below.
    run.service->Flush();
    const auto warnings = log.At(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot write"), std::string::npos) << warnings[0];
    EXPECT_EQ(Ids(run.service->scheduled()), std::vector<int>{86400}) << "the schedule stands in memory";
}

TEST(DesktopNotificationService, WithoutADataFolderTheScheduleLivesInMemory) {
    // The empty path means no data folder; scheduling and showing must work just the same.
    Launch run({}, kStart);
    run.service->ScheduleOneTime(1, "Solitaire", "x", 1, std::nullopt, "", 1);
    run.Advance(2);
    EXPECT_EQ(Ids(run.shown), std::vector<int>{1});
}

TEST(NotificationSchedule, ADamagedFileGivesTheSoundScheduleAndOneLineForEachProblem) {
    // A complete record, due one day after kStart. It is reused whole, cut off after 30
    // characters, and next to a second record with its id.
    const std::string good =
        R"({"id":86400,"fireTime":1772532000,"repeatSeconds":0,"title":"t","text":"x","badge":1})";
    // `ids` are the reminders that survive, in order, and `problems` the number of lines reported.
    // In "wrong types" the six are a text id, a fractional id, a text time, an id too large for an
    // int, a negative time and a bare 7. Record 8 stays without a report although its title and
    // user data have the wrong type, and a fireTime of 0 is accepted where -5 is not.
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> ids;
        int problems;
    } cases[] = {
        {"empty", "", {}, 1},
        {"truncated", R"({"enabled":true,"notifications":[)" + good.substr(0, 30), {}, 1},
        {"not JSON", "reminders: tomorrow", {}, 1},
        {"not an object", "[1,2,3]", {}, 1},
        {"list not a list", R"({"notifications":{"id":1}})", {}, 1},
        {"good", R"({"notifications":[)" + good + "]}", {86400}, 0},
        {"colliding ids",
         R"({"notifications":[)" + good +
             R"(,{"id":86400,"fireTime":1772618400,"text":"later"},{"id":5,"fireTime":0}]})",
         {86400, 5},
         1},
        {"years in the past", R"({"notifications":[{"id":3,"fireTime":86400}]})", {3}, 0},
        {"wrong types",
         R"({"notifications":[{"id":"3","fireTime":1},{"id":4.5,"fireTime":1},{"id":4,"fireTime":"soon"},)"
         R"({"id":9999999999,"fireTime":1},{"id":6,"fireTime":-5},7,{"id":8,"fireTime":1,"title":3,"userData":[1]}]})",
         {8},
         6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> problems;
        const auto contents = NotificationSchedule::Parse(c.text, problems);
        EXPECT_EQ(Ids(contents.notifications), c.ids);
        EXPECT_EQ(int(problems.size()), c.problems);
        // The switch stays on when the text is unreadable or does not mention it, so a damaged
        // file cannot silence the reminders.
        EXPECT_TRUE(contents.enabled);
    }
    std::vector<std::string> problems;
    // Two records with one id: the earlier one gives way but its place in the list is kept, which
    // is why the text is looked up at index 0.
    const auto kept = NotificationSchedule::Parse(
        R"({"notifications":[)" + good + R"(,{"id":86400,"fireTime":1772618400,"text":"later"}]})", problems);
    EXPECT_EQ(kept.notifications.at(0).text, "later") << "the later record stands for its id";
}

TEST(DesktopNotificationService, ADamagedScheduleFileStartsEmptyWithOneWarningAndIsWrittenAfresh) {
    testing_support::TempDir dir;
    const auto file = dir / DesktopNotificationService::kScheduleFile;
    // The service has not run yet, so the folder must be made before a file can be put into it.
    std::filesystem::create_directories(file.parent_path());
    // Breaks off inside a key, as a file cut short would.
    std::ofstream(file) << R"({"enabled":true,"notifications":[{"id":86400,"fireTi)";
    // Listening before the launch, because the warning is written while the schedule is being
    // loaded.
    testing_support::LogLines log;
    Launch run(dir.path(), kStart);
    EXPECT_TRUE(run.service->scheduled().empty());
    EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 1u);
    run.service->ScheduleOneTime(kDay, "Solitaire", "x", 86400, std::nullopt, "", 1);
    std::vector<std::string> problems;
    EXPECT_EQ(Ids(NotificationSchedule::Load(file, problems).notifications), std::vector<int>{86400});
    EXPECT_TRUE(problems.empty());
}
