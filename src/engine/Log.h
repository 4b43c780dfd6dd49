#pragma once
// The engine's log: standard error, plus a file under the data folder in the window app.
// Tests can attach a sink to see what was written.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Lines below this level are dropped (the window app logs Info and up, tests everything).
    static void SetMinimumLevel(LogLevel level);
    // Switches all output off or on; sinks still see nothing while it is off.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // Also append every line to this file (empty path: stop).
    static void SetFile(const std::string& path);
    // Adds a sink and returns its id; RemoveSink(id) detaches it.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetStderr(bool enabled);
};

}  // namespace engine
