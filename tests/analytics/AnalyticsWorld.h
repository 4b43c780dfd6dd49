#pragma once
// A headless app on a temporary data folder with the analytics on the desktop services, and readers
// for the JSON lines each provider leaves under <data-dir>/analytics/.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsJournal.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/FacebookAnalytics.h"
#include "analytics/FirebaseAnalytics.h"
#include "analytics/GaAnalytics.h"
#include "engine/App.h"
#include "support/TempDir.h"

namespace analytics_test {

// The lines of a file as JSON objects; a line that is not JSON fails the test.
inline std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        auto parsed = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << "not JSON: " << line;
        lines.push_back(std::move(parsed));
    }
    return lines;
}

// "event" or "event params" of every line, in order.
inline std::vector<std::string> Events(const std::filesystem::path& file) {
    std::vector<std::string> events;
    for (const auto& line : ReadLines(file)) {
        std::string text = line.value("event", "");
        const auto& params = line["params"];
        if (!params.empty()) text += " " + params.dump();
        events.push_back(text);
    }
    return events;
}

class AnalyticsWorld {
  public:
    explicit AnalyticsWorld(engine::DateTime now = {2027, 1, 15, 10, 0, 0}) { Start(now); }

    void Restart(engine::DateTime now) {
        app_.reset();
        Start(now);
    }

    engine::App& app() { return *app_; }
    pz::AnalyticsManager& manager() { return *pz::AnalyticsManager::Instance(); }

    // The start-up providers on the desktop services, Firebase available.
    void InitProviders() { manager().Init(pz::AnalyticsManager::StartupProviders(true)); }

    // What each provider wrote so far.
    std::vector<std::string> Events(const std::string& provider) {
        app_->Service<pz::AnalyticsJournal>().Flush();
        return analytics_test::Events(dir_.path() / "analytics" / (provider + ".jsonl"));
    }
    [[nodiscard]] const std::filesystem::path& dir() const { return dir_.path(); }

  private:
    void Start(engine::DateTime now) {
        engine::AppOptions options;
        options.dataDir = dir_.path();
        options.now = now;
        options.seed = 1;
        app_ = std::make_unique<engine::App>(std::move(options));
    }

    testing_support::TempDir dir_;
    std::unique_ptr<engine::App> app_;
};

}  // namespace analytics_test
