/*
 * Turns the reminder schedule into JSON text and back, and reads and replaces the file that holds
 * it. Load waits for pending writes of the file, checks its size and hands the text to Parse,
 * which passes each record through ReadRecord and keeps one per id. In the other direction ToText
 * builds the text and SaveText puts it on disk. Save does both on the calling thread, while
 * ScheduleWriter calls SaveText from a thread of its own. Unusable records and oversized files are
 * reported through `problems`.
 */
#include "platform/notifications/NotificationSchedule.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/JsonSafe.h"
#include "platform/notifications/ScheduleWriter.h"

namespace pz {
namespace {

using json = nlohmann::json;

// Far above any schedule we write (a few dozen records); a larger file is not ours.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;
// Due times are seconds since 1970 up to the end of year 9999; anything else was never written by us.
constexpr std::int64_t kLastTime = 253402300799;

// Only the id and the due time can fail a record; the other fields fall back to a default when
// missing or of another type. After a failure `n` may be partly filled, so the caller must drop
// it.
bool ReadRecord(const json& j, LocalNotification& n) {
    if (!j.is_object()) return false;
    const auto id = j.find("id");
    const auto fire = j.find("fireTime");
    if (id == j.end() || !id->is_number_integer() || fire == j.end() || !fire->is_number_integer())
        return false;
    // Read as 64 bits first: narrowed at once, a stored 4294967297 would become id 1 and take that
    // reminder's place.
    const auto wide = id->get<std::int64_t>();
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return false;
    n.id = int(wide);
    n.fireTime = fire->get<std::int64_t>();
    if (n.fireTime < 0 || n.fireTime > kLastTime) return false;
    // Looking up a key on a const object requires that the key exists. A missing one gives null in
    // the test, which is no integer, so the lookup is not reached.
    n.repeatSeconds =
        j.value("repeatSeconds", json()).is_number_integer() ? j["repeatSeconds"].get<std::int64_t>() : 0;
    // A bad interval costs the repetition, not the reminder: -60 becomes 0, the interval of a
    // one-time reminder.
    if (n.repeatSeconds < 0 || n.repeatSeconds > kLastTime) n.repeatSeconds = 0;
    n.title = j.value("title", json()).is_string() ? j["title"].get<std::string>() : "";
    n.text = j.value("text", json()).is_string() ? j["text"].get<std::string>() : "";
    n.badgeNumber = j.value("badge", json()).is_number_integer() ? j["badge"].get<int>() : 0;
    if (const auto data = j.find("userData"); data != j.end() && data->is_object())
        for (const auto& [key, value] : data->items())
            if (value.is_string()) n.userData[key] = value.get<std::string>();
    return true;
}

json ToJson(const LocalNotification& n) {
    json j{{"id", n.id},       {"fireTime", n.fireTime}, {"repeatSeconds", n.repeatSeconds},
           {"title", n.title}, {"text", n.text},         {"badge", n.badgeNumber}};
    j["userData"] = json::object();
    for (const auto& [key, value] : n.userData) j["userData"][key] = value;
    return j;
}

}  // namespace

NotificationSchedule::Contents NotificationSchedule::Parse(const std::string& text,
                                                           std::vector<std::string>& problems) {
    Contents contents;
    std::string error;
    const auto document = engine::ParseJsonSafe(text, kMaxFileBytes, engine::kJsonMaxDepth, &error);
    if (!document || !document->is_object()) {
        problems.push_back("the stored reminders are unreadable (" + (document ? "not an object" : error) +
                           "); starting with none");
        return contents;
    }
    // A flag that is missing or not a boolean leaves the default, true.
    if (const auto enabled = document->find("enabled"); enabled != document->end() && enabled->is_boolean())
        contents.enabled = enabled->get<bool>();
    const auto list = document->find("notifications");
    if (list == document->end()) return contents;
    // The enabled flag read above is still returned, so a damaged list does not switch reminders
    // back on.
    if (!list->is_array()) {
        problems.push_back("the stored reminders are not a list; starting with none");
        return contents;
    }
    for (const auto& record : *list) {
        LocalNotification n;
        if (!ReadRecord(record, n)) {
            problems.push_back("a stored reminder without a whole id and a due time in range was dropped");
            continue;
        }
        // One per id, as the service keeps them: the later record stands for that id.
        bool replaced = false;
        for (auto& kept : contents.notifications)
            if (kept.id == n.id) {
                // Overwritten in place: ids 1, 2, 1 give the third record, then the second, and
                // one problem line.
                kept = n;
                replaced = true;
            }
        if (replaced)
            problems.push_back("the stored reminder id " + std::to_string(n.id) +
                               " appeared twice; the later one kept");
        else
            contents.notifications.push_back(std::move(n));
    }
    return contents;
}

// The keys written here and in ToJson are the ones Parse and ReadRecord look up, so a renamed key
// must change on both sides.
std::string NotificationSchedule::ToText(const Contents& contents) {
    json list = json::array();
    for (const auto& n : contents.notifications) list.push_back(ToJson(n));
    const json document{{"enabled", contents.enabled}, {"notifications", std::move(list)}};
    // Texts are ours or the configuration's; one that is not UTF-8 is written with replacements.
    return document.dump(-1, ' ', false, json::error_handler_t::replace);
}

NotificationSchedule::Contents NotificationSchedule::Load(const std::filesystem::path& file,
                                                          std::vector<std::string>& problems) {
    ScheduleWriter::FlushFile(file);  // a change this process made is still on its way to the disk
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    // Checked before reading, so an oversized file is never pulled into memory; exactly 1048576
    // bytes still passes.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileBytes) {
        problems.push_back("the stored reminders file is too large or unreadable; starting with none");
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), problems);
}

bool NotificationSchedule::Save(const std::filesystem::path& file, const Contents& contents,
                                std::string& error) {
    return SaveText(file, ToText(contents), error);
}

// The side file's name depends only on `file`, so two calls for the same file must not overlap.
// ScheduleWriter keeps to this by saving one text after another on its single thread.
bool NotificationSchedule::SaveText(const std::filesystem::path& file, const std::string& text,
                                    std::string& error) {
    std::error_code ec;
    // The error is ignored here because a directory that could not be made shows up as a failed
    // open below.
    std::filesystem::create_directories(file.parent_path(), ec);
    // Beside the target, so the rename stays within one directory and can replace the old file in
    // one step.
    const std::filesystem::path side = file.string() + ".tmp";
    const int fd = ::open(side.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot write " + side.string();
        return false;
    }
    std::size_t written = 0;
    // One write may take only part of the text: if 600 of 1000 bytes go out, the next round starts
    // at byte 600 with 400 left.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) break;
        written += std::size_t(n);
    }
    // Synced before the rename; otherwise a power loss could leave the real name on a file whose
    // bytes never reached the disk.
    const bool ok = written == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    // After an incomplete write the rename is not tried, so the old schedule stays as it was and
    // only the side file is removed.
    if (!ok || std::rename(side.c_str(), file.c_str()) != 0) {
        error = "cannot write " + file.string();
        std::filesystem::remove(side, ec);
        return false;
    }
    return true;
}

}  // namespace pz
