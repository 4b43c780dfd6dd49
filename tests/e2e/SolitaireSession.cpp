#include "e2e/SolitaireSession.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace e2e {

std::filesystem::path& GameBinary() {
    static std::filesystem::path binary;
    return binary;
}

int SolitaireSession::Run(const std::vector<std::string>& lines) {
    std::filesystem::create_directories(dataDir_);
    const auto script = dataDir_.parent_path() / "script.txt";
    {
        std::ofstream out(script);
        for (const auto& line : lines) {
            if (line.rfind("dump ", 0) == 0)
                out << "dump " << File(line.substr(5) + ".json").string() << '\n';
            else
                out << line << '\n';
        }
    }
    // The paths are the test's own temporary folder and the prefs the test's own JSON texts (no quote
    // in them); nothing outside reaches this command line.
    // In the sanitizer build the window run checks memory errors but not leaks: the X11 and D-Bus
    // libraries SDL loads for a window, and unloads at exit, leave allocations LeakSanitizer can neither
    // name nor suppress. The headless runs check the game's own code for leaks.
    std::string command = window_ ? "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" xvfb-run "
                                    "-a -s '-screen 0 1280x1024x24' '"
                                  : "'";
    command += binary_.string() + (window_ ? "'" : "' --headless") + " --seed 7 --now " + now_ +
               " --data-dir '" + dataDir_.string() + "' --script '" + script.string() + "'";
    if (!screen_.empty()) command += " --screen " + screen_;
    for (const auto& [key, value] : prefs_) command += " --pref '" + key + "=" + value + "'";
    for (const auto& argument : arguments_) command += " '" + argument + "'";
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    log_.clear();
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) log_.append(buffer, n);
    const int status = pclose(pipe);
    if (window_) {
        // The window app writes its log beside the preferences.
        std::ifstream file(dataDir_ / "solitaire.log");
        std::stringstream text;
        text << file.rdbuf();
        log_ += text.str();
    }
    return status;
}

bool SolitaireSession::WindowAvailable() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

nlohmann::json SolitaireSession::Dump(const std::string& name) const {
    std::ifstream in(File(name + ".json"));
    return nlohmann::json::parse(in, nullptr, false);
}

int SolitaireSession::LogCount(const std::string& text) const {
    int count = 0;
    for (std::size_t at = log_.find(text); at != std::string::npos; at = log_.find(text, at + text.size()))
        ++count;
    return count;
}

bool SolitaireSession::LogContains(const std::string& text) const {
    return log_.find(text) != std::string::npos;
}

}  // namespace e2e
