// Analytics end to end: a scripted first session (and the win, and an interstitial of the simulated
// ad network, in the next launches) leaves in each provider's file exactly the events it should, and a
// collector on 127.0.0.1 gets every line once: after being down for a session, and after the game was killed
// in the middle of a post.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "e2e/SavedGame.h"
#include "e2e/SolitaireSession.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace e2e {
namespace {

using Strings = std::vector<std::string>;

constexpr const char* kProviders[] = {"gameanalytics", "firebase", "facebook", "appsflyer"};
const std::string kBar = "click UIControl/Canvas/UIGame/BottomBar/";
const std::string kOptions = "click UIControl/CanvasFloat/UITipOption/Fit/Panel/";
const std::string kMenu = "click UIControl/CanvasFloat/UITipGame/Fit/Panel/";
const std::string kDaily = "click UIControl/Canvas/UIGame/TopBar/ModeName";
const std::string kDailyPlay = "click UIControl/CanvasFloat/UITipDaily/Fit/Panel/Side/mPlayButton";

// Each line of a provider's file as "event params".
Strings Lines(const std::filesystem::path& folder, const std::string& provider) {
    Strings lines;
    std::ifstream in(folder / (provider + ".jsonl"));
    for (std::string line; std::getline(in, line);) {
        const auto json = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(json.is_discarded()) << line;
        if (json.is_discarded()) continue;
        std::string text = json["event"].get<std::string>();
        if (!json["params"].empty()) text += " " + json["params"].dump();
        lines.push_back(text);
    }
    return lines;
}

std::set<std::string> Ids(const std::filesystem::path& folder) {
    std::set<std::string> ids;
    for (const char* provider : kProviders) {
        std::ifstream in(folder / (std::string(provider) + ".jsonl"));
        for (std::string line; std::getline(in, line);)
            ids.insert(nlohmann::json::parse(line)["id"].get<std::string>());
    }
    return ids;
}

// The game process whose command line names `dataDir`; 0 when none runs.
pid_t GameProcess(const std::string& dataDir) {
    DIR* proc = opendir("/proc");
    if (!proc) return 0;
    pid_t found = 0;
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0) continue;
        std::ifstream in("/proc/" + std::string(entry->d_name) + "/cmdline");
        std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::replace(cmdline.begin(), cmdline.end(), '\0', ' ');
        // The shell that started it names the folder in quotes, so only the game itself matches.
        if (cmdline.find("--headless") != std::string::npos &&
            cmdline.find(" " + dataDir + " ") != std::string::npos) {
            found = pid;
            break;
        }
    }
    closedir(proc);
    return found;
}

// Takes gzipped JSON lines (the server inflates them) and keeps each event once by its id,
// counting the lines it had seen before. Optionally kills the game when the first batch arrives.
class Collector {
  public:
    std::string killGameOf;  // a data folder: its game is killed as its first batch arrives

    Collector() {
        server_.server.Post("/events", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            ++posts_;
            gzip_ = gzip_ && request.get_header_value("Content-Encoding") == "gzip";
            std::size_t start = 0;
            for (std::size_t end; (end = request.body.find('\n', start)) != std::string::npos;
                 start = end + 1) {
                const auto line =
                    nlohmann::json::parse(request.body.substr(start, end - start), nullptr, false);
                if (line.is_discarded()) continue;
                if (!ids_.insert(line.value("id", "")).second) ++duplicates_;
            }
            if (!killGameOf.empty()) {
                // The batch was received; the game dies before it hears so.
                if (const pid_t game = GameProcess(killGameOf)) {
                    kill(game, SIGKILL);
                    killedBatch_ = ids_.size();
                }
                killGameOf.clear();
            }
            response.status = 200;
        });
        EXPECT_TRUE(server_.Start());
    }
    ~Collector() { server_.Stop(); }
    [[nodiscard]] std::string Url() const { return server_.Url("/events"); }
    std::set<std::string> ids() {
        std::lock_guard lock(mutex_);
        return ids_;
    }
    int duplicates() {
        std::lock_guard lock(mutex_);
        return duplicates_;
    }
    std::size_t killedBatch() {
        std::lock_guard lock(mutex_);
        return killedBatch_;
    }
    bool gzip() {
        std::lock_guard lock(mutex_);
        return gzip_;
    }

  private:
    testing_support::LocalHttpServer server_;
    std::mutex mutex_;
    std::set<std::string> ids_;
    int posts_ = 0;
    int duplicates_ = 0;
    std::size_t killedBatch_ = 0;
    bool gzip_ = true;
};

// An address on this machine nobody answers at.
std::string DownUrl() {
    testing_support::LocalHttpServer probe;
    EXPECT_TRUE(probe.Start());
    return probe.Url("/events");
}

std::vector<std::string> Missing(const std::set<std::string>& written,
                                 const std::set<std::string>& delivered) {
    std::vector<std::string> missing;
    std::set_difference(written.begin(), written.end(), delivered.begin(), delivered.end(),
                        std::back_inserter(missing));
    return missing;
}

class AnalyticsE2E : public ::testing::Test {
  protected:
    testing_support::TempDir dir;
    std::filesystem::path data = dir.path() / "data";
    std::filesystem::path folder = data / "analytics";

    // Runs the game on the data folder with the collector at `url` until every line written so far
    // has reached `collector` (a short headless run may end before its last post); at most 5 runs.
    void DeliverAll(Collector& collector) {
        for (int run = 0; run < 5 && !Missing(Ids(folder), collector.ids()).empty(); ++run) {
            SolitaireSession next{GameBinary(), data};
            next.AddArguments({"--analytics-url", collector.Url()});
            ASSERT_EQ(next.Run({"wait 1", "quit"}), 0) << next.Log();
        }
    }
};

TEST_F(AnalyticsE2E, AFirstSessionSendsEachProviderItsEventsAndTheCollectorGetsEachLineOnceAfterBeingDown) {
    // First launch, the collector down: the first deal, draw three chosen, a new game from the menu
    // (the first game lost), a theme chosen, then the daily challenge.
    SolitaireSession first{GameBinary(), data};
    first.AddArguments({"--analytics-url", DownUrl()});
    first.SetPref("DataSettingSave", R"({"UnLockTheme":[0,8]})");
    ASSERT_EQ(first.Run({"wait 2.5", kBar + "BtnOption",
                         "wait 0.6", kOptions + "RowToggleCardNum/ToggleCardNum",
                         "wait 0.3", kOptions + "Header/BtnClose",
                         "wait 0.6", kBar + "BtnShowTipGame",
                         "wait 0.6", kMenu + "BtnPlay",
                         "wait 2.5", "click BtnTheme",
                         "wait 0.6", "click UIThemeItem9/UnLock",
                         "wait 0.2", "click UITipTheme/Panel/Header/BtnClose",
                         "wait 0.6", kDaily,
                         "wait 1",   kDailyPlay,
                         "wait 3",   "quit"}),
              0)
        << first.Log();
    // Second launch: a table one auto-complete from the win, won.
    SolitaireSession second{GameBinary(), data};
    second.AddArguments({"--analytics-url", DownUrl()});
    OneAutoCompleteAway().StoreIn(second);
    ASSERT_EQ(second.Run({"wait 2", "click UIControl/Canvas/UIGame/BtnAutoPlay", "wait 4", "quit"}), 0)
        << second.Log();
    // Third launch: the simulated ad network fills; three new games from the menu, and with the
    // packaged pacing (every third game played) the second of them, the third game played in all,
    // brings an interstitial, watched and closed.
    SolitaireSession third{GameBinary(), data};
    third.AddArguments({"--analytics-url", DownUrl(), "--ads-sim", "fill=1,latency=0.2"});
    const std::vector<std::string> menuGame = {kBar + "BtnShowTipGame", "wait 0.6", kMenu + "BtnPlay",
                                               "frames 2", "settle"};
    std::vector<std::string> script = {"wait 11", "settle", "wait 1", "settle"};
    script.insert(script.end(), menuGame.begin(), menuGame.end());
    script.push_back("wait 3");
    script.insert(script.end(), menuGame.begin(), menuGame.end());
    script.insert(script.end(), {"ad watch", "ad close", "frames 2", "wait 3"});
    script.insert(script.end(), menuGame.begin(), menuGame.end());
    script.insert(script.end(), {"wait 3", "quit"});
    ASSERT_EQ(third.Run(script), 0) << third.Log();
    ASSERT_EQ(third.LogCount(": shown"), 1) << third.Log();

    // Levels are matched by pattern (the deals come from the database), and their group checked.
    const Strings ga = {
        // the reminders' switch at start-up, then the first deal
        R"(Notification:NtfOn \{"type":"design"\})",
        R"(DrawCard:1card \{"type":"design"\})",
        R"(Level_Start \{"type":"design"\})",
        R"(Start \{"progression01":"Main_1_\d+","progression02":"L\d{5,}","type":"progression"\})",
        R"(First_Game_Start \{"type":"design"\})",
        // a new game from the menu: the first game lost; the next deal draws three
        R"(AfterFirstGame:lose \{"type":"design"\})",
        R"(FirstGame:lose \{"type":"design"\})",
        R"(DrawCard:3card \{"type":"design"\})",
        R"(Level_Start \{"type":"design"\})",
        R"(Start \{"progression01":"Main_3_\d+","progression02":"L\d{5,}","type":"progression"\})",
        R"(UseTheme:8 \{"type":"design"\})",
        // the daily challenge, leaving the second game
        R"(AfterSecondGame:jump to daily \{"type":"design"\})",
        R"(SecondGame:jump to daily \{"type":"design"\})",
        R"(DrawCard:3card \{"type":"design"\})",
        R"(Level_Start \{"type":"design"\})",
        R"(Start \{"progression01":"Daily_3_\d+","progression02":"L\d{5,}","type":"progression"\})",
        // the second launch: the reminders' switch, then the win (the restored table carries the
        // shuffled deal's code 709394)
        R"(Notification:NtfOn \{"type":"design"\})",
        R"(ThirdGame:win \{"type":"design"\})",
        R"(AfterThirdGame:win \{"type":"design"\})",
        R"(Level_Complete \{"type":"design"\})",
        R"(Complete \{"progression01":"Main_1_1419","progression02":"L709394","score":2080,"type":"progression"\})",
        R"(First_Game_Complete \{"type":"design"\})",
    };
    const auto gaLines = Lines(folder, "gameanalytics");
    Strings game, ads;
    for (const auto& line : gaLines) (line.starts_with("AD") ? ads : game).push_back(line);
    ASSERT_GE(game.size(), ga.size()) << testing::PrintToString(game);
    for (std::size_t i = 0; i < ga.size(); ++i)
        EXPECT_TRUE(std::regex_match(game[i], std::regex(ga[i]))) << i << ": " << game[i];
    for (const auto& line : game) {
        std::smatch m;
        if (!std::regex_search(line, m,
                               std::regex(R"re("progression01":"\w+_\d_(\d+)","progression02":"L(\d+)")re")))
            continue;
        const int group = std::stoi(m[1]), code = std::stoi(m[2]);
        EXPECT_EQ(group, code <= 500 ? 1 : code / 500 + 1) << line;
    }
    // The third launch's menu games, and the ad events translated by form and action.
    const Strings later(game.begin() + std::ptrdiff_t(ga.size()), game.end());
    EXPECT_EQ(std::count(later.begin(), later.end(), R"(Level_Start {"type":"design"})"), 3)
        << testing::PrintToString(later);
    for (const char* ad :
         {R"(ADBanner:Open:admob {"type":"design"})", R"(ADInterstitial:Loaded:admob {"type":"design"})",
          R"(ADInterstitial:Open:admob {"type":"design"})"})
        EXPECT_NE(std::find(ads.begin(), ads.end(), ad), ads.end()) << ad << "\n"
                                                                    << testing::PrintToString(ads);
    // Attribution: an ad view for the banner and for the interstitial, by the provider's name.
    const auto views = Lines(folder, "appsflyer");
    EXPECT_GE(std::count(views.begin(), views.end(), R"(af_admob_ad_view {"af_ad_view":"admob"})"), 2)
        << testing::PrintToString(views);

    // Facebook gets the names without ":" (strings as their map, bare names with a zero sum).
    Strings facebook;
    for (const auto& line : Lines(folder, "facebook")) facebook.push_back(line.substr(0, line.find(' ')));
    ASSERT_GE(facebook.size(), 16u);
    EXPECT_EQ(
        Strings(facebook.begin(), facebook.begin() + 16),
        (Strings{"DrawCard", "Level_Start", "First_Game_Start", "AfterFirstGame", "FirstGame", "DrawCard",
                 "Level_Start", "UseTheme", "AfterSecondGame", "SecondGame", "DrawCard", "Level_Start",
                 "ThirdGame", "AfterThirdGame", "Level_Complete", "First_Game_Complete"}));
    EXPECT_EQ(Lines(folder, "facebook")[7], R"(UseTheme {"parameters":{"UseTheme":"8"},"valueToSum":0.0})");
    // Firebase is available only when the settings name its endpoint; they do not here.
    EXPECT_TRUE(Lines(folder, "firebase").empty());

    Collector collector;
    DeliverAll(collector);
    EXPECT_TRUE(Missing(Ids(folder), collector.ids()).empty());
    EXPECT_EQ(collector.duplicates(), 0);
    EXPECT_TRUE(collector.gzip());
}

TEST_F(AnalyticsE2E, LeavingTheVeryFirstGameForTheDailyChallengeReportsTheFirstGame) {
    SolitaireSession session{GameBinary(), data};
    ASSERT_EQ(session.Run({"wait 2.5", kDaily, "wait 1", kDailyPlay, "wait 3", "quit"}), 0) << session.Log();
    const auto ga = Lines(folder, "gameanalytics");
    EXPECT_NE(std::find(ga.begin(), ga.end(), R"(FirstGame:jump to daily {"type":"design"})"), ga.end())
        << testing::PrintToString(ga);
}

TEST_F(AnalyticsE2E, KilledDuringABatchPostTheGameLosesNothingAndTheRepeatIsKnownByItsIds) {
    SolitaireSession offline{GameBinary(), data};
    offline.AddArguments({"--analytics-url", DownUrl()});
    ASSERT_EQ(
        offline.Run({"wait 2.5", kBar + "BtnShowTipGame", "wait 0.6", kMenu + "BtnPlay", "wait 2.5", "quit"}),
        0);
    const auto written = Ids(folder);
    ASSERT_GT(written.size(), 4u);

    Collector collector;
    collector.killGameOf = data.string();
    SolitaireSession killed{GameBinary(), data};
    killed.AddArguments({"--analytics-url", collector.Url()});
    EXPECT_NE(killed.Run({"wait 60", "quit"}), 0) << "the game was killed";
    ASSERT_GT(collector.killedBatch(), 0u) << "a batch arrived and the game died before the answer";

    DeliverAll(collector);
    EXPECT_TRUE(Missing(Ids(folder), collector.ids()).empty());
    // The batch cut short was sent again, and only its lines came twice.
    EXPECT_GT(collector.duplicates(), 0);
    EXPECT_LE(std::size_t(collector.duplicates()), collector.killedBatch());
}

}  // namespace
}  // namespace e2e
