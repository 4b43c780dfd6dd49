#pragma once
// Runs the built game on a script, as a player's session would, and reads back its dumps: headless, or
// in a real window on a virtual X display (xvfb-run), in real time and with input sent as window events.
// each run is a separate process on the same data folder, so a later run sees what an earlier one
// saved.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

class SolitaireSession {
  public:
    SolitaireSession(std::filesystem::path binary, std::filesystem::path dataDir)
        : binary_(std::move(binary)), dataDir_(std::move(dataDir)) {}

    // Runs the script lines (fixed clock and seed, so every fresh install deals the same game); every "dump
    // NAME" writes NAME.json in the data folder's parent. Answers the process's exit status; its log is kept
    // for LogContains.
    int Run(const std::vector<std::string>& lines);
    // Stored before the run starts (--pref KEY=VALUE): an integer when the value reads as one.
    void SetPref(const std::string& key, const std::string& value) { prefs_.emplace_back(key, value); }
    // The local clock at the start of later runs ("YYYY-MM-DDTHH:MM:SS").
    void SetNow(std::string now) { now_ = std::move(now); }
    // Later runs start on a device of that screen size (pixels) instead of the default phone.
    void SetScreen(int width, int height) { screen_ = std::to_string(width) + "x" + std::to_string(height); }
    // Later runs also pass these arguments (each one quoted; the test's own addresses, no quotes in them).
    void AddArguments(const std::vector<std::string>& arguments) {
        arguments_.insert(arguments_.end(), arguments.begin(), arguments.end());
    }
    // Later runs open the game's window on a virtual display instead of running headless.
    void InWindow() { window_ = true; }
    // Whether a virtual display can be had here (xvfb-run on the PATH).
    static bool WindowAvailable();
    [[nodiscard]] nlohmann::json Dump(const std::string& name) const;
    [[nodiscard]] bool LogContains(const std::string& text) const;
    [[nodiscard]] const std::string& Log() const { return log_; }
    // How many times the last run's log holds the text.
    [[nodiscard]] int LogCount(const std::string& text) const;
    [[nodiscard]] std::filesystem::path File(const std::string& name) const {
        return dataDir_.parent_path() / name;
    }

  private:
    std::filesystem::path binary_;
    std::filesystem::path dataDir_;
    std::string log_;
    bool window_ = false;
    std::string now_ = "2026-03-02T10:00:00";
    std::string screen_;
    std::vector<std::pair<std::string, std::string>> prefs_;
    std::vector<std::string> arguments_;
};

// The built game under test, named on the test program's command line.
std::filesystem::path& GameBinary();

// The table's view of a dump.
struct Table {
    const nlohmann::json& dump;
    [[nodiscard]] const nlohmann::json& Pile(int id) const { return dump["piles"][std::size_t(id)]; }
    [[nodiscard]] std::size_t Count(int id) const { return Pile(id)["cards"].size(); }
    [[nodiscard]] const nlohmann::json* Top(int id) const {
        const auto& cards = Pile(id)["cards"];
        return cards.empty() ? nullptr : &cards.back();
    }
};

// Card ids: rank id % 13 + 1, suit id / 13 + 1 (odd suits black).
inline int Rank(int id) {
    return id % 13 + 1;
}
inline bool IsRed(int id) {
    return (id / 13 + 1) % 2 == 0;
}

}  // namespace e2e
