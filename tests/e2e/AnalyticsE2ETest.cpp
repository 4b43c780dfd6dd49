// Analytics end to end: a first session's events in each provider's file, and their delivery to a
// collector on 127.0.0.1, once each, also when the collector was down during the session.
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "e2e/SolitaireSession.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace e2e {
namespace {

// Every line of every provider file, as "provider event params".
std::vector<std::string> Lines(const std::filesystem::path& folder, const std::string& provider) {
    std::vector<std::string> lines;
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
    for (const char* provider : {"gameanalytics", "firebase", "facebook", "appsflyer"}) {
        std::ifstream in(folder / (std::string(provider) + ".jsonl"));
        for (std::string line; std::getline(in, line);)
            ids.insert(nlohmann::json::parse(line)["id"].get<std::string>());
    }
    return ids;
}

// Takes gzipped JSON lines (the server inflates them) and counts every id it sees again.
class Collector {
  public:
    Collector() {
        server_.server.Post("/events", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            std::size_t start = 0;
            for (std::size_t end; (end = request.body.find('\n', start)) != std::string::npos;
                 start = end + 1) {
                const auto line =
                    nlohmann::json::parse(request.body.substr(start, end - start), nullptr, false);
                if (!line.is_discarded() && !ids_.insert(line.value("id", "")).second) ++duplicates_;
            }
            gzip_ = gzip_ && request.get_header_value("Content-Encoding") == "gzip";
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
    bool gzip() {
        std::lock_guard lock(mutex_);
        return gzip_;
    }

  private:
    testing_support::LocalHttpServer server_;
    std::mutex mutex_;
    std::set<std::string> ids_;
    int duplicates_ = 0;
    bool gzip_ = true;
};

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(AnalyticsE2E, AFirstSessionLeavesItsEventsInEachProvidersFileAndTheCollectorGetsEachOnce) {
    testing_support::TempDir dir;
    SolitaireSession session{GameBinary(), dir.path() / "data"};
    const auto folder = dir.path() / "data" / "analytics";
    int port = 0;
    {
        testing_support::LocalHttpServer probe;
        ASSERT_TRUE(probe.Start());
        port = probe.port();
    }
    // The collector is down during the first session: its lines wait on disk.
    session.AddArguments({"--analytics-url", "http://127.0.0.1:" + std::to_string(port) + "/events"});
    ASSERT_EQ(session.Run({"wait 3", "settle 1", "quit"}), 0) << session.Log();

    struct Expected {
        const char* provider;
        const char* line;
    };
    const Expected table[] = {
        {"gameanalytics", R"(DrawCard:1card {"type":"design"})"},
        {"gameanalytics", R"(Level_Start {"type":"design"})"},
        {"gameanalytics", R"(First_Game_Start {"type":"design"})"},
        {"facebook", R"(DrawCard {"parameters":{"DrawCard":"1card"},"valueToSum":0.0})"},
        {"facebook", R"(Level_Start {"parameters":{},"valueToSum":0.0})"},
        {"facebook", R"(First_Game_Start {"parameters":{},"valueToSum":0.0})"},
    };
    for (const auto& e : table)
        EXPECT_TRUE(Has(Lines(folder, e.provider), e.line)) << e.provider << ": " << e.line;
    // Firebase counts as available only when the settings name its endpoint; they do not here.
    EXPECT_TRUE(Lines(folder, "firebase").empty());
    const auto ga = Lines(folder, "gameanalytics");
    ASSERT_FALSE(ga.empty());
    // The fixed seed deals code 101896: group 101896 / 500 + 1.
    EXPECT_TRUE(
        Has(ga, R"(Start {"progression01":"Main_1_204","progression02":"L101896","type":"progression"})"))
        << testing::PrintToString(ga);

    Collector collector;
    SolitaireSession next{GameBinary(), dir.path() / "data"};
    next.AddArguments({"--analytics-url", collector.Url()});
    ASSERT_EQ(next.Run({"settle 1", "wait 1", "settle 2", "quit"}), 0) << next.Log();
    for (int i = 0; i < 300 && collector.ids() != Ids(folder); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Every line of the first session and of this one arrived by the end of this one.
    const auto delivered = collector.ids();
    const auto written = Ids(folder);
    std::vector<std::string> missing;
    std::set_difference(written.begin(), written.end(), delivered.begin(), delivered.end(),
                        std::back_inserter(missing));
    EXPECT_TRUE(missing.empty()) << missing.size() << " of " << written.size() << " lines not delivered";
    EXPECT_EQ(collector.duplicates(), 0);
    EXPECT_TRUE(collector.gzip());
}

}  // namespace
}  // namespace e2e
