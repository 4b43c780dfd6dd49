/*
 * Adds a sink to the engine's log when built, keeps the lines that reach it with their levels in
 * order of arrival, and removes the sink when destroyed. Tests compare the whole list or one
 * level, or search for a fragment.
 */
#pragma once
// Collects what the engine's log writes while alive.

#include "engine/Log.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

class LogLines {
  public:
    LogLines()
        : id_(engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
              // The text is copied because the view need not outlive the call.
              lines_.emplace_back(level, std::string(text));
          })) {}
    ~LogLines() { engine::Log::RemoveSink(id_); }
    // The sink writes through `this`, and a copy would remove the same id a second time.
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    [[nodiscard]] const std::vector<std::pair<engine::LogLevel, std::string>>& all() const { return lines_; }
    [[nodiscard]] std::vector<std::string> At(engine::LogLevel level) const {
        std::vector<std::string> texts;
        for (const auto& [l, text] : lines_)
            if (l == level) texts.push_back(text);
        return texts;
    }
    [[nodiscard]] bool Has(engine::LogLevel level, std::string_view text) const {
        return std::any_of(lines_.begin(), lines_.end(), [&](const auto& line) {
            return line.first == level && line.second.find(text) != std::string::npos;
        });
    }
    void Clear() { lines_.clear(); }

  private:
    std::vector<std::pair<engine::LogLevel, std::string>> lines_;
    // Declared after `lines_`, so the vector exists before the sink can deliver anything.
    int id_;
};

}  // namespace testing_support
