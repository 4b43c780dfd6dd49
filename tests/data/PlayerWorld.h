#pragma once
// A headless app on a temporary data folder, for the player-data tests. Restart() ends the app
// and starts a new one on the same folder, the way a player's next session would.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "support/RecordingAnalytics.h"
#include "support/TempDir.h"

namespace data_test {

inline engine::DateTime Date(int year, int month, int day) {
    return {year, month, day, 10, 0, 0};
}

class PlayerWorld {
  public:
    explicit PlayerWorld(engine::DateTime now, std::string language = "en") {
        Start(now, std::move(language));
    }

    void Restart(engine::DateTime now, std::string language = "en") {
        app_.reset();
        Start(now, std::move(language));
    }

    engine::App& app() { return *app_; }
    // Every analytics event the player data sent, as "Event:value".
    testing_support::RecordingAnalytics& analytics() { return *sink_; }

    // The raw text stored under `key` (empty when absent).
    std::string Stored(const std::string& key) { return app_->prefs().GetString(key); }
    nlohmann::json StoredJson(const std::string& key) {
        return nlohmann::json::parse(Stored(key), nullptr, /*allow_exceptions=*/false);
    }
    // Puts a raw record in place, as an earlier version (or a damaged file) would have left it.
    void Store(const std::string& key, const std::string& text) {
        app_->prefs().SetString(key, text);
        app_->prefs().Save();
    }

  private:
    void Start(engine::DateTime now, std::string language) {
        engine::AppOptions options;
        options.dataDir = dir_.path();
        options.now = now;
        options.language = std::move(language);
        options.seed = 1;
        app_ = std::make_unique<engine::App>(std::move(options));
        sink_ = &testing_support::RecordingAnalytics::Install();
    }

    testing_support::TempDir dir_;
    std::unique_ptr<engine::App> app_;
    testing_support::RecordingAnalytics* sink_ = nullptr;
};

// The log lines written while alive, with their level.
class LogLines {
  public:
    LogLines()
        : id_(engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
              lines_.push_back({level, std::string(text)});
          })) {}
    ~LogLines() { engine::Log::RemoveSink(id_); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // Lines containing `text` at `level`.
    [[nodiscard]] int Count(engine::LogLevel level, std::string_view text) const {
        int n = 0;
        for (const auto& line : lines_)
            if (line.level == level && line.text.find(text) != std::string::npos) ++n;
        return n;
    }
    [[nodiscard]] int Count(std::string_view text) const {
        int n = 0;
        for (const auto& line : lines_)
            if (line.text.find(text) != std::string::npos) ++n;
        return n;
    }

  private:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines_;
    int id_;
};

}  // namespace data_test
