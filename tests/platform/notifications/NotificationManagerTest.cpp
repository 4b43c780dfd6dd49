// The reminder manager against a recording notification service on the app's virtual clock.
#include "platform/notifications/NotificationManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ConfigWorld.h"
#include "platform/core/LogLines.h"
#include "platform/notifications/RecordingNotificationService.h"

using pz::LocalNotification;
using pz::NotificationManager;
using pz::PzNotificationSetting;
using pz::RecordingNotificationService;

namespace {

// In seconds, the unit of fireTime, repeatSeconds and the one-time ids: 24 hours of 3600 seconds.
constexpr std::int64_t kDay = 86400;

// Wires the manager to a recording service, a captured log and an analytics list. Start() drives
// the manager, the virtual clock is stepped by hand, and the tests then read the three records.
// The ConfigWorld base is built before the members, so its app already exists when the service's
// initialiser takes it.
struct ReminderWorld : ::testing::Test, testing_support::ConfigWorld {
    testing_support::LogLines log;
    // Shared with the manager by Start(), so a test that needs another service, or other settings
    // on this one, has to change it before calling Start().
    std::shared_ptr<RecordingNotificationService> service =
        std::make_shared<RecordingNotificationService>(app);
    std::vector<std::string> events;
    // Read through the callback given to Init, at the moment of the call. Changing this or
    // gameText later therefore changes what the manager sees without a new Init.
    bool playerOn = true;
    std::string gameText;

    NotificationManager& manager() { return *NotificationManager::Instance(); }
    std::int64_t Now() { return app.localTime().Now().SecondsSinceEpoch(); }

    // The manager started as the game starts it, with the configuration's "notification" string.
    void Start(const std::string& notification, bool configReady = true) {
        config->values["notification"] = notification;
        // Service and analytics have to be in place before Init, since starting up already calls
        // Initialize on the service and reports the on or off event.
        manager().SetService(service);
        manager().SetAnalytics([this](const std::string& event) { events.push_back(event); });
        manager().Init([this] { return PzNotificationSetting{playerOn, gameText}; });
        // Scheduling waits for the configuration, so passing false leaves the manager initialised
        // with its routine still pending.
        if (configReady) MakeConfigReady();
    }
    // Keeps the order in which the service lists its reminders; the tests compare whole vectors,
    // so order counts as well as content.
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& n : service->scheduled()) ids.push_back(n.id);
        return ids;
    }
    // Counts log lines of any level that contain the text. A line holding it twice still counts
    // once.
    int LogCount(std::string_view text) const {
        return int(std::count_if(log.all().begin(), log.all().end(), [&](const auto& line) {
            return line.second.find(text) != std::string::npos;
        }));
    }
};

// Looks the text up in the list of a newly built manager, which needs no Init because the list is
// filled on construction.
bool IsDefaultText(const std::string& text) {
    const NotificationManager defaults;
    return std::find(defaults.nofictionText.begin(), defaults.nofictionText.end(), text) !=
           defaults.nofictionText.end();
}

}  // namespace

// An empty timespan selects the built-in delays of 1, 3, 5, 15, 20 and 25 days. The id is the
// delay in seconds, so 3 days give 3 * 86400 = 259200.
TEST_F(ReminderWorld, AFreshStartPlansSixOneTimeRemindersEachWithItsDelayAsId) {
    Start("exe=1;img=;open=;timespan=;push_topic=");
    const std::int64_t scheduledAt = Now() - 1;  // the configuration became ready a second later
    ASSERT_EQ(Ids(), (std::vector<int>{86400, 259200, 432000, 1296000, 1728000, 2160000}));
    std::vector<std::string> texts;
    for (const LocalNotification& n : service->scheduled()) {
        SCOPED_TRACE(n.id);
        EXPECT_NEAR(double(n.fireTime), double(scheduledAt + n.id), 1.0);
        EXPECT_EQ(n.repeatSeconds, 0);
        EXPECT_EQ(n.title, "Solitaire");
        EXPECT_TRUE(IsDefaultText(n.text)) << n.text;
        EXPECT_EQ(n.badgeNumber, 1);
        texts.push_back(n.text);
    }
    // std::unique drops adjacent duplicates only, so the texts are sorted first. More than one
    // distinct text has to remain; repeats among the six are allowed.
    std::sort(texts.begin(), texts.end());
    EXPECT_GT(std::unique(texts.begin(), texts.end()) - texts.begin(), 1) << "each text is drawn anew";
    EXPECT_EQ(service->calls().front(), "Initialize");
    EXPECT_EQ(service->calls()[1], "SetApplicationBadge 0");
    EXPECT_TRUE(service->initSettings.handleReceivedInApp);
    EXPECT_FALSE(service->initSettings.incrementalIds);
    EXPECT_EQ(events, std::vector<std::string>{"Notification:NtfOn"});
    EXPECT_EQ(LogCount("[Pz.Integration] Init...NotificationManager Ready"), 1);
    EXPECT_TRUE(manager().ready);
    EXPECT_TRUE(manager().IsNotificationsEnabled());

    // A second start-up (the loading screen and the ad library both starting it) changes nothing.
    const auto calls = service->calls();
    // This callback returns default settings, yet neither the service calls nor the events may
    // change: a repeated Init must not plan or report again.
    manager().Init([] { return PzNotificationSetting{}; });
    app.Advance(1);
    EXPECT_EQ(service->calls(), calls);
    EXPECT_EQ(events, std::vector<std::string>{"Notification:NtfOn"});
}

// Pieces are hours, turned into seconds for the id: 24, 48 and 72 give 86400, 172800 and 259200.
// Spaces and a plus sign are accepted. 99999999 hours would be about 3.6e11 seconds, far beyond an
// int, so that piece is skipped like zero and negative ones.
TEST_F(ReminderWorld, OneTimePiecesThatAreNotFutureHoursWithinAnIntOfSecondsAreSkippedWithALineEach) {
    Start("exe=1;timespan=-5,abc,99999999,24, 48 ,+72,24,0");
    EXPECT_EQ(Ids(), (std::vector<int>{86400, 172800, 259200})) << "24 twice is one reminder";
    for (const char* piece : {"\"abc\" is not a number", "-5 hours is out of range",
                              "99999999 hours is out of range", "0 hours is out of range"})
        EXPECT_EQ(LogCount(piece), 1) << piece;
}

// Each hour is compared with the one before it, starting from 0, and skipped when equal. In
// "abc,-5,7" both bad pieces read as 18, so the first is planned, the second skipped, and 7
// follows.
TEST_F(ReminderWorld, DailyRemindersStartTomorrowAtEachHourAndEveryHourKeepsItsOwnId) {
    struct Case {
        const char* timespan;
        std::vector<int> hours;
    } cases[] = {
        {"9,20", {9, 20}},      // both stay on a service that keeps one notification per id
        {"9,9,20", {9, 20}},    // the repeated hour is skipped
        {"0,20", {20}},         // the previous hour starts at 0
        {"25,7", {7}},          // 25 reads as midnight, equal to the previous hour
        {"abc,-5,7", {18, 7}},  // not an hour: 18 o'clock, once (the second equals the previous)
        {"9,20,9", {9, 20}},    // 9 again replaces its own reminder
    };
    // Mode 0 initialises the manager but plans nothing, so the reminders seen below come from the
    // direct calls alone.
    Start("exe=0");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timespan);
        // Empties the service between cases; otherwise reminders from the previous list would
        // still be there and mix with the new hours.
        service->CancelAll();
        manager().SetRepeatNotification(c.timespan, std::nullopt);
        std::vector<int> hours;
        for (const LocalNotification& n : service->scheduled()) {
            const auto first = engine::DateTime::FromSecondsSinceEpoch(n.fireTime);
            EXPECT_EQ(first.Date(), app.localTime().Today().AddDays(1));
            // Neither part can be negative, so a zero sum means both are zero and the reminder
            // fires on the full hour.
            EXPECT_EQ(first.minute + first.second, 0);
            EXPECT_EQ(n.repeatSeconds, kDay);
            // The id depends on the hour alone, which is why a later 9 in "9,20,9" replaces the
            // first 9 instead of adding a third reminder.
            EXPECT_EQ(n.id, NotificationManager::DailyId(first.hour));
            hours.push_back(first.hour);
        }
        EXPECT_EQ(hours, c.hours);
    }
}

// The "exe" value picks the mode. Modes 9001 and 9002 ignore the timespan: 99 hours would be
// 356400 seconds, but their first reminders come after 5 and 300 seconds. An unknown mode such as
// 7 plans nothing yet still logs the ready line, while mode 0 does not.
TEST_F(ReminderWorld, EachModeOfTheConfigurationPlansItsOwnSchedule) {
    struct Case {
        const char* notification;
        std::vector<int> ids;
        std::int64_t firstDelay;  // of the first reminder, from the moment it was planned
        std::int64_t repeat;
        bool readyLine;
    } cases[] = {
        {"exe=0;timespan=24", {}, 0, 0, false},
        {"exe=1;timespan=", {86400, 259200, 432000, 1296000, 1728000, 2160000}, 86400, 0, true},
        {"exe=2;timespan=", {1}, kDay, kDay, true},
        {"exe=9001;timespan=99", {5, 10, 20, 30}, 5, 0, true},
        {"exe=9002;timespan=99", {1}, 300, 300, true},
        {"exe=7", {}, 0, 0, true},
        {"timespan=48", {172800}, 172800, 0, true},  // no "exe": one-time reminders
    };
    Start("exe=0");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notification);
        service->CancelAll();
        config->values["notification"] = c.notification;
        // The log grows over all cases, so the ready line is measured as a difference from this
        // count.
        const int readyBefore = LogCount("Init...NotificationManager Ready");
        // Switching on reads the configuration string again, so the new value takes effect without
        // another Init. The planning time is noted before the frames run, hence the one-second
        // tolerance below.
        manager().SetNotificationsEnabled(true);
        const std::int64_t plannedAt = Now();
        app.StepFrames(2);
        EXPECT_EQ(Ids(), c.ids);
        if (!c.ids.empty()) {
            EXPECT_NEAR(double(service->scheduled().front().fireTime), double(plannedAt + c.firstDelay), 1.0);
            EXPECT_EQ(service->scheduled().front().repeatSeconds, c.repeat);
        }
        EXPECT_EQ(LogCount("Init...NotificationManager Ready") - readyBefore, c.readyLine ? 1 : 0);
    }
}

// With both keys set the map has two entries, with one key it has one. With neither, the service
// gets no map at all, which differs from an empty one.
TEST_F(ReminderWorld, PictureAndLinkTravelTogetherInOneUserDataMapAndNeitherMeansNone) {
    Start("exe=1;img=https://x/p.png;open=https://x/o;timespan=24");
    ASSERT_EQ(service->userDataSeen.size(), 1u);
    EXPECT_EQ(service->userDataSeen[0],
              (pz::NotificationUserData{{"image_url", "https://x/p.png"}, {"open_url", "https://x/o"}}));
    service->userDataSeen.clear();
    config->values["notification"] = "exe=1;open=https://x/o;timespan=24";
    manager().SetNotificationsEnabled(true);
    app.StepFrames(1);
    ASSERT_EQ(service->userDataSeen.size(), 1u);
    EXPECT_EQ(service->userDataSeen[0], (pz::NotificationUserData{{"open_url", "https://x/o"}}));
    service->userDataSeen.clear();
    config->values["notification"] = "exe=1;timespan=24";
    manager().SetNotificationsEnabled(true);
    app.StepFrames(1);
    ASSERT_EQ(service->userDataSeen.size(), 1u);
    EXPECT_FALSE(service->userDataSeen[0].has_value());
}

TEST_F(ReminderWorld, SwitchingOffCancelsEverythingAndSwitchingOnRebuildsTheScheduleFromNow) {
    Start("exe=1;timespan=");
    ASSERT_EQ(service->scheduled().size(), 6u);
    // The player's setting changes before the manager is told, so its callback and the argument
    // agree.
    playerOn = false;
    manager().SetNotificationsEnabled(false);
    app.Advance(5);
    EXPECT_TRUE(service->scheduled().empty());
    EXPECT_FALSE(manager().IsNotificationsEnabled());
    EXPECT_EQ(events.back(), "Notification:NtfOff");

    app.Advance(3600);
    playerOn = true;
    manager().SetNotificationsEnabled(true);
    app.StepFrames(1);
    EXPECT_EQ(events.back(), "Notification:NtfOn");
    ASSERT_EQ(service->scheduled().size(), 6u);
    // The id stays 86400 after the rebuild, so the fire time is what tells a new plan from the old
    // one: it must count from the present clock, more than an hour after the first plan.
    EXPECT_NEAR(double(service->Find(86400)->fireTime), double(Now() + 86400), 1.0);
    EXPECT_TRUE(manager().IsNotificationsEnabled());
}

TEST_F(ReminderWorld, SwitchingOffBeforeTheConfigurationArrivesSchedulesNothingLater) {
    Start("exe=1;timespan=", /*configReady=*/false);
    StartConfig(false);
    app.Advance(2);  // the scheduling routine waits for the configuration
    // The switch goes off while the start-up routine is still waiting. The configuration becomes
    // ready afterwards, and the woken routine has to notice the change.
    playerOn = false;
    manager().SetNotificationsEnabled(false);
    MakeConfigReady();
    app.Advance(1);
    EXPECT_TRUE(service->scheduled().empty()) << "the start-up's waiting routine must not schedule";
    EXPECT_EQ(LogCount("Init...NotificationManager Ready"), 0);
}

TEST_F(ReminderWorld, ThePlayersSwitchOffAtStartInitialisesAndClearsTheBadgeButSchedulesNothing) {
    playerOn = false;
    Start("exe=1;timespan=");
    app.Advance(2);
    // The exact list also shows that no cancel call is made: with the switch off, start-up ends
    // after the badge is cleared.
    EXPECT_EQ(service->calls(), (std::vector<std::string>{"Initialize", "SetApplicationBadge 0"}));
    EXPECT_EQ(events, std::vector<std::string>{"Notification:NtfOff"});
}

TEST_F(ReminderWorld, AServiceThatRefusesToStartIsNeverTouchedAgain) {
    // Replaces the fixture's service before Start() hands it over; a false initResult makes
    // Initialize report failure.
    service = std::make_shared<RecordingNotificationService>(app, /*initResult=*/false);
    Start("exe=1;timespan=");
    manager().SetNotificationsEnabled(true);
    manager().CancelAllNotifications();
    app.Advance(2);
    EXPECT_EQ(service->calls(), std::vector<std::string>{"Initialize"});
    // The second "NtfOn" comes from the explicit switch-on. The player's choice is still reported
    // after the failure, although the service receives no further call.
    EXPECT_EQ(events, (std::vector<std::string>{"Notification:NtfOn", "Notification:InitFailed",
                                                "Notification:NtfOn"}));
    EXPECT_EQ(LogCount("[Pz.Integration] Init...NotificationManager Failed!"), 1);
    EXPECT_FALSE(manager().IsNotificationsEnabled());
}

TEST_F(ReminderWorld, WithoutExactAlarmsNothingIsScheduledAndTheStateIsLogged) {
    // Has to be set before Start(), which already runs the planning.
    service->exactAlarms = false;
    Start("exe=1;timespan=");
    EXPECT_TRUE(service->scheduled().empty());
    EXPECT_EQ(LogCount("NotificationManager alarmState:False"), 1);
}

TEST_F(ReminderWorld, ReceivedAndClickedRemindersAreReportedWithTheirText) {
    gameText = "Your table is waiting";
    Start("exe=1;timespan=24");
    ASSERT_EQ(service->scheduled().front().text, "Your table is waiting")
        << "the game's text wins over the list";
    // Drops the start-up event so that the comparison covers the delivery alone.
    events.clear();
    // 86400 is the id of the 24-hour reminder. A clicked delivery reports the receipt first and
    // the click second.
    service->Deliver(86400, /*click=*/true);
    EXPECT_EQ(events, (std::vector<std::string>{"Notification:OnNotificationsReceived",
                                                "Notification:OnNotificationClicked"}));
    EXPECT_EQ(LogCount("Your table is waiting received/triggered"), 1);
    EXPECT_EQ(LogCount("NotificationManager Your table is waiting clicked"), 1);
}
