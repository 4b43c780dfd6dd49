// Reminders through libnotify on a private session bus (its own dbus-daemon) with a stand-in
// notification server (data/notification_server.py): what reaches the server, a click coming back as
// the "default" action and raising the window, and the logged fallback while no server owns the name.
#include "platform/notifications/LibnotifyNotifier.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "engine/platform/PlatformServices.h"
#include "platform/ConfigWorld.h"
#include "platform/core/LogLines.h"
#include "platform/notifications/DesktopNotificationService.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

// Debian's own Python, which the Debian packages python3-dbus and python3-gi extend.
constexpr const char* kPython = "/usr/bin/python3";
const std::filesystem::path kServer =
    std::filesystem::path(__FILE__).parent_path() / "data/notification_server.py";

// A session bus of the test's own: no activatable services, so nothing but the stand-in answers.
class PrivateSessionBus {
  public:
    explicit PrivateSessionBus(const std::filesystem::path& dir) {
        const auto config = dir / "bus.conf";
        std::ofstream(config)
            << "<busconfig><type>session</type><listen>unix:dir=" << dir.string()
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n";
        const std::string command =
            "dbus-daemon --config-file='" + config.string() + "' --fork --print-address=1 --print-pid=1";
        FILE* out = popen(command.c_str(), "r");
        if (!out) return;
        char line[512];
        if (std::fgets(line, sizeof line, out)) address_ = Trim(line);
        if (std::fgets(line, sizeof line, out)) pid_ = std::atoi(line);
        pclose(out);
        if (ok()) setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }
    ~PrivateSessionBus() {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        Stop();
    }
    // The bus goes away, as when a desktop session restarts.
    void Stop() {
        if (pid_ > 0) kill(pid_, SIGTERM);
        pid_ = 0;
    }
    [[nodiscard]] bool ok() const { return !address_.empty() && pid_ > 0; }

  private:
    static std::string Trim(std::string s) {
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        return s;
    }
    std::string address_;
    int pid_ = 0;
};

class StandInServer {
  public:
    StandInServer(const std::filesystem::path& dir, bool click) : log_(dir / "notifications.jsonl") {
        const auto ready = dir / "server.ready";
        std::string python = kPython, script = kServer.string(), log = log_.string(),
                    readyFile = ready.string(), clickArg = "--click";
        char* argv[] = {
            python.data(), script.data(), log.data(), readyFile.data(), click ? clickArg.data() : nullptr,
            nullptr};
        if (posix_spawn(&pid_, kPython, nullptr, nullptr, argv, environ) != 0) pid_ = 0;
        for (int i = 0; i < 500 && pid_ > 0 && !std::filesystem::exists(ready); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ready_ = std::filesystem::exists(ready);
    }
    ~StandInServer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    [[nodiscard]] bool ready() const { return ready_; }
    [[nodiscard]] std::vector<nlohmann::json> Received() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(log_);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line, nullptr, false));
        return lines;
    }

  private:
    std::filesystem::path log_;
    pid_t pid_ = 0;
    bool ready_ = false;
};

bool ToolsPresent() {
    return std::system(
               "command -v dbus-daemon >/dev/null 2>&1 && /usr/bin/python3 -c 'import dbus, gi' "
               "2>/dev/null") == 0;
}

}  // namespace

TEST(LibnotifyNotifier, ADueReminderReachesTheDesktopServerAndItsClickRaisesTheWindow) {
    if (!ToolsPresent())
        GTEST_SKIP() << "dbus-daemon or python3-dbus missing (scripts/setup.sh installs them)";
    testing_support::TempDir dir;
    PrivateSessionBus bus(dir.path());
    ASSERT_TRUE(bus.ok());
    const engine::DateTime start{2026, 3, 2, 10, 0, 0};

    {
        // No server owns the name yet: the reminder still happens, in the log.
        testing_support::LogLines log;
        engine::App app(testing_support::FixedClock({}, start));
        pz::DesktopNotificationService service(app);
        service.Initialize({});
        service.ScheduleOneTime(1, "Solitaire", "nobody listens", 1, std::nullopt, "", 1);
        app.Advance(2);
        service.Update();
        EXPECT_TRUE(
            log.Has(engine::LogLevel::Info,
                    "Notification shown (no desktop notification service): Solitaire: nobody listens"));
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "desktop notification not shown"));
    }

    StandInServer server(dir.path(), /*click=*/true);
    ASSERT_TRUE(server.ready());
    engine::App app(testing_support::FixedClock({}, start));
    int raised = 0;
    app.Service<engine::PlatformServices>().SetRaiseWindow([&] { ++raised; });
    pz::DesktopNotificationService service(app);
    std::vector<int> clicked;
    service.onClicked = [&](const pz::LocalNotification& n) { clicked.push_back(n.id); };
    service.Initialize({});
    service.ScheduleOneTime(1, "Solitaire", "I miss you so much. Please come back.", 3600, std::nullopt, "",
                            1);
    app.Advance(2);
    service.Update();
    // The click comes back over the bus; the game polls for it every frame.
    for (int i = 0; i < 300 && clicked.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        service.Update();
    }
    const auto received = server.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]["app"], "Solitaire");
    EXPECT_EQ(received[0]["summary"], "Solitaire");
    EXPECT_EQ(received[0]["body"], "I miss you so much. Please come back.");
    EXPECT_EQ(clicked, std::vector<int>{3600});
    EXPECT_EQ(raised, 1);

    // The session bus going away must not take the game with it: the shared connection ends the
    // process by default once the main loop hears it closed (the game runs that loop while a reminder
    // is on screen). Later reminders fall back to the log.
    bus.Stop();
    testing_support::LogLines log;
    service.ScheduleOneTime(1, "Solitaire", "after the bus", 7200, std::nullopt, "", 1);
    for (int i = 0; i < 30; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        app.Advance(0.1);
        service.Update();
    }
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Solitaire: after the bus"));
}
