/*
 * Formats times, passes display settings to the app's services, and reads, writes and copies whole
 * files. The frame rate lives in a service of the current app, so the setter and the getter both
 * need an app to exist. The file helpers report trouble through their results or the log, and an
 * empty path makes reading and writing return at once.
 */
#include "flow/TableTools.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Log.h"
#include "engine/input/EventSystem.h"

namespace flow {

namespace {

// The frame rate the game asks for; the window app paces its loop by it.
struct TargetFrameRateSetting {
    int value = 60;
};

}  // namespace

std::string TableTools::TimeString(std::int64_t time) {
    if (time <= 0) return "00:00";
    // For example, 3725 gives 1 hour, 62 % 60 = 2 minutes and 5 seconds, shown as "01:02:05". Two
    // digits are a minimum, so 360000 gives "100:00:00".
    const std::int64_t hours = time / 3600, minutes = time / 60 % 60, seconds = time % 60;
    if (hours == 0) return fmt::format("{0:02}:{1:02}", minutes, seconds);
    return fmt::format("{0:02}:{1:02}:{2:02}", hours, minutes, seconds);
}

void TableTools::SetDragThresholdAndFrameRate(int frameRate) {
    engine::App& app = *engine::App::Current();
    app.Service<TargetFrameRateSetting>().value = frameRate;
    const float dpi = app.screen().dpi;
    const int threshold = engine::EventSystem::DragThresholdFor(dpi);
    app.Service<engine::EventSystem>().dragThreshold = threshold;
    engine::Log::Info(fmt::format("pi: {} ,threshold : {}", dpi, threshold));
}

int TableTools::TargetFrameRate() {
    return engine::App::Current()->Service<TargetFrameRateSetting>().value;
}

int TableTools::MinAtIntList(const std::vector<int>& list) {
    return *std::min_element(list.begin(), list.end());
}

std::int64_t TableTools::UnixTimestamp() {
    // Wall-clock time, which can jump when the system clock is set, so it does not suit measuring
    // short intervals.
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::optional<std::string> TableTools::LoadTextFile(const std::filesystem::path& path) {
    if (path.empty()) return std::nullopt;
    // Binary mode keeps line endings as they are stored, matching WriteTextFile.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file yields an empty string; nullopt is kept for an empty path or a file that would
    // not open.
    text << in.rdbuf();
    return text.str();
}

void TableTools::WriteTextFile(const std::filesystem::path& path, const std::string& content) {
    if (path.empty()) return;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

bool TableTools::CopyFile(const std::filesystem::path& fileName, const std::filesystem::path& dest) {
    std::error_code error;
    if (std::filesystem::exists(fileName, error))
        std::filesystem::copy_file(fileName, dest, std::filesystem::copy_options::overwrite_existing, error);
    if (std::filesystem::exists(dest, error)) {
        engine::Log::Info("Copy Success ! " + dest.string());
        return true;
    }
    engine::Log::Warning("file not exists srcFilename : " + fileName.string());
    return false;
}

}  // namespace flow
