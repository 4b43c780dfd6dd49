/*
 * Log lines are filtered by the enabled flag and the minimum level, then passed to standard error,
 * an optional file and the attached sinks. The settings live in one shared state, and its mutex is
 * held for each access, so they can change while other threads write.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel minimum = LogLevel::Debug;
    bool enabled = true;
    bool toStderr = true;
    std::FILE* file = nullptr;
    int nextSinkId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

// Built on first use, so logging also works from the initialisers of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "D";
        case LogLevel::Info:
            return "I";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    // Sinks are copied under the lock but called after its release, because the mutex is not
    // recursive: a sink may itself log or remove a sink. One removed during a Write can still get
    // that line.
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (!s.enabled || level < s.minimum) return;
        // A string_view need not end in a null, so the length is passed explicitly.
        if (s.toStderr) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
        if (s.file) {
            std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
            std::fflush(s.file);
        }
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    for (auto& sink : sinks) sink(level, text);
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

void Log::SetEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().enabled = enabled;
}

bool Log::IsEnabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled;
}

void Log::SetStderr(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().toStderr = enabled;
}

void Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // If the file can't be opened the pointer is null, and Write skips the file.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.emplace_back(s.nextSinkId, std::move(sink));
    return s.nextSinkId++;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](auto& entry) { return entry.first == id; });
}

}  // namespace engine
