/*
 * Turns links into arguments for an external opener process, and finds installed apps by their
 * desktop entry files. OpenURL acts solely on what ToOpenableUrl returns, so a link is filtered
 * and, for a market link, rewritten before it is logged or launched. One package id check serves
 * both the store link and the file name that IsPackageInstalled joins to each folder.
 */
#include "engine/platform/PlatformServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/App.h"
#include "engine/Log.h"

// POSIX leaves this declaration to the program; OpenURL passes it on so the opener inherits the
// app's environment.
extern char** environ;

namespace engine {
namespace {

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

bool HasUnsafeCharacters(const std::string& s) {
    // Unsigned matters here: as a negative char, a UTF-8 byte of 0x80 or above would count as
    // below 0x20 and be refused.
    for (unsigned char c : s)
        if (c <= 0x20 || c == 0x7F) return true;
    return false;
}

// Store ids are reverse domain names: letters, digits, dots and underscores.
bool IsPackageName(const std::string& s) {
    if (s.empty() || s.size() > 255 || s.front() == '.') return false;
    // No slash gets through, so an id joined to a folder stays a single file name.
    for (unsigned char c : s)
        if (!(std::isalnum(c) || c == '.' || c == '_' || c == '-')) return false;
    return s.find("..") == std::string::npos;
}

}  // namespace

PlatformServices::PlatformServices(App& app) : app_(app) {}

std::optional<std::string> PlatformServices::ToOpenableUrl(const std::string& url) {
    if (url.empty() || url.size() > 4096 || HasUnsafeCharacters(url)) return std::nullopt;
    if (StartsWith(url, "https://") || StartsWith(url, "http://")) return url;
    static constexpr const char* kMarket = "market://details?id=";
    if (StartsWith(url, kMarket)) {
        const std::string rest = url.substr(std::string(kMarket).size());
        // Further parameters are dropped: "com.example.app&referrer=x" gives "com.example.app".
        // Without an '&', find answers npos and substr keeps the whole rest.
        const std::string id = rest.substr(0, rest.find('&'));
        if (!IsPackageName(id)) return std::nullopt;
        return "https://play.google.com/store/apps/details?id=" + id;
    }
    return std::nullopt;
}

bool PlatformServices::OpenURL(const std::string& url) {
    const auto target = ToOpenableUrl(url);
    if (!target) {
        Log::Warning("OpenURL refused: only http, https and market links open");
        return false;
    }
    // Comes after the check, so the log holds the rewritten link and a refused one leaves no
    // trace.
    if (!openedUrlLog_.empty()) {
        std::ofstream(openedUrlLog_, std::ios::app) << *target << '\n';
        return true;
    }
    // The link is one argument of the opener, never parsed by a shell.
    std::string program = opener_, argument = *target;
    // argv wants writable char pointers, hence the local copies of the program name and the link;
    // the list must end in nullptr.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("OpenURL: cannot start " + program);
        return false;
    }
    // Reap it in the background so no zombie is left; the opener returns at once.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

void PlatformServices::MoveToBack() {
    if (moveToBack_)
        moveToBack_();
    else
        app_.SetPaused(true);
}

std::vector<std::filesystem::path> PlatformServices::ApplicationFolders() const {
    std::vector<std::filesystem::path> folders;
    const char* home = std::getenv("XDG_DATA_HOME");
    const char* user = std::getenv("HOME");
    if (home && *home)
        folders.emplace_back(std::filesystem::path(home) / "applications");
    else if (user && *user)
        folders.emplace_back(std::filesystem::path(user) / ".local/share/applications");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    // Splits at colons and skips empty entries: "/a::/b" gives /a/applications and
    // /b/applications. The <= lets a trailing colon end in one last, empty entry.
    for (std::size_t start = 0; start <= list.size();) {
        const auto end = list.find(':', start);
        const std::string dir =
            list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty()) folders.emplace_back(std::filesystem::path(dir) / "applications");
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return folders;
}

bool PlatformServices::IsPackageInstalled(const std::string& packageName) const {
    if (!IsPackageName(packageName)) return false;  // never a path of the caller's making
    // With an error code, exists reports a folder it cannot look into as false instead of
    // throwing, and the search goes on.
    std::error_code ec;
    for (const auto& folder : ApplicationFolders())
        if (std::filesystem::exists(folder / (packageName + ".desktop"), ec)) return true;
    return false;
}

std::filesystem::path PlatformServices::PersistentDataPath() const {
    return app_.dataDir();
}

}  // namespace engine
