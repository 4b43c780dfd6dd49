#pragma once
// The command line of the game binary: the device simulation, the fixed clock and seed, and the
// automation harness switches.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/App.h"

namespace app {

struct CommandLine {
    engine::AppOptions options;
    std::vector<std::pair<std::string, std::string>> prefs;  // --pref KEY=VALUE, in order
    bool headless = false;
    std::string script;  // --script FILE
    bool benchmark = false;
    bool windowLog = false;  // --window-log: the window logs what it did each second
    std::string adsSim;      // --ads-sim KEY=VALUE,...: the simulated ad network's settings for this run
    std::string openUrlLog;  // --open-url-log FILE: links are written there instead of opened
    bool help = false;       // --help: print the usage and stop

    // Parses argv; on a bad argument answers none and sets `error`.
    static std::optional<CommandLine> Parse(int argc, const char* const* argv, std::string& error);
    static const char* Usage();
};

// The default persistent data folder: $XDG_DATA_HOME/solitaire, or ~/.local/share/solitaire.
std::string DefaultDataDir();

}  // namespace app
