#pragma once
// The desktop's schedule of reminders, kept in one JSON file so it outlives the process: one record per
// notification (id, due time, repeat interval, title, text, user data, badge) and the enabled flag.
// The file is the player's storage: whatever it holds is read without throwing, and a damaged file
// gives an empty schedule rather than a broken one. Writes go to a side file first, then replace the
// old one, so a crash leaves the old schedule or the new one, never half of either.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifications/LocalNotification.h"

namespace pz {

class NotificationSchedule {
  public:
    struct Contents {
        bool enabled = true;
        std::vector<LocalNotification> notifications;  // one per id
    };

    // Reads `text` as a stored schedule; every problem found is added to `problems`.
    [[nodiscard]] static Contents Parse(const std::string& text, std::vector<std::string>& problems);
    [[nodiscard]] static std::string ToText(const Contents& contents);

    // Reads the file, once this process's writes of it are done; a missing file is an empty schedule
    // without complaint.
    [[nodiscard]] static Contents Load(const std::filesystem::path& file, std::vector<std::string>& problems);
    // Answers false (and says why) when the file could not be written.
    static bool Save(const std::filesystem::path& file, const Contents& contents, std::string& error);
    // The same for a schedule already turned into text (ToText), as a writer off the main thread has it.
    static bool SaveText(const std::filesystem::path& file, const std::string& text, std::string& error);
};

}  // namespace pz
