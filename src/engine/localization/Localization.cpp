/*
 * Finds a term's text by key and language column in a JSON table that is read from disk on the
 * first lookup. The constructor only settles the language code and the table's path; each lookup
 * then goes through EnsureLoaded, which reads the file once and hands its text to LoadTable.
 * Position i in languages_ and cell i of a row in terms_ belong together, so an entry that is not
 * a string is kept as an empty one to hold its place.
 */
#include "engine/localization/Localization.h"

#include "engine/resources/Resources.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

#include "engine/App.h"
#include "engine/JsonSafe.h"
#include "engine/Log.h"

namespace engine {
namespace {

std::string DeviceLocale() {
    // LANGUAGE is a priority list ("ru:en"); its first entry wins.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset, and the next name is tried.
        if (!value || !*value) continue;
        std::string text(value);
        return text.substr(0, text.find(':'));
    }
    return {};
}

}  // namespace

Localization::Localization() {
    App* app = App::Current();
    std::string device = app ? app->options().language : std::string();
    // The app's option is taken as it stands, without the normalising a locale gets, so it finds a
    // column only when spelled as in the table.
    currentLanguageCode_ = device.empty() ? LanguageCodeFromLocale(DeviceLocale()) : device;
    if (app) tablePath_ = (app->assetsDir() / kTableFile).string();
}

std::string Localization::LanguageCodeFromLocale(std::string_view locale) {
    std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return {};
    std::string code(name);
    for (char& c : code)
        if (c == '_') c = '-';
    // Only Chinese is told apart by region; every other language goes by its language part.
    if (code.rfind("zh-", 0) == 0) return code;
    return code.substr(0, code.find('-'));
}

bool Localization::LoadTable(std::string_view text) {
    languages_.clear();
    terms_.clear();
    // Set before parsing, so a table given here directly is not replaced by the file at the next
    // lookup, even when it is malformed.
    loaded_ = true;
    std::string error;
    const auto doc = ParseJsonSafe(text, kMaxTableBytes, kJsonMaxDepth, &error);
    if (!doc || !doc->is_object() || !doc->contains("languages") || !(*doc)["languages"].is_array() ||
        !doc->contains("terms") || !(*doc)["terms"].is_object()) {
        Log::Error("Localization: malformed table" + (error.empty() ? "" : " (" + error + ")") +
                   ", every term answers empty");
        return false;
    }
    for (const auto& code : (*doc)["languages"])
        languages_.push_back(code.is_string() ? code.get<std::string>() : "");
    for (const auto& [key, row] : (*doc)["terms"].items()) {
        if (!row.is_array()) continue;
        std::vector<std::string> texts;
        for (const auto& cell : row) texts.push_back(cell.is_string() ? cell.get<std::string>() : "");
        terms_.emplace(key, std::move(texts));
    }
    return true;
}

void Localization::EnsureLoaded() {
    if (loaded_) return;
    // Set before reading, so a file that cannot be read is tried and logged once, not on each
    // lookup.
    loaded_ = true;
    const auto text = tablePath_.empty() ? std::nullopt : Resources::ReadFile(tablePath_, kMaxTableBytes);
    if (!text) {
        Log::Error("Localization: cannot read " + tablePath_ + ", every term answers empty");
        return;
    }
    LoadTable(*text);
}

std::string Localization::GetTermTranslation(std::string_view key, int column) {
    EnsureLoaded();
    const auto it = terms_.find(key);
    // A row may be shorter than the language list, so the column is checked against the row
    // itself: column 2 of a row with two texts answers empty.
    if (it == terms_.end() || column < 0 || static_cast<std::size_t>(column) >= it->second.size()) return {};
    return it->second[static_cast<std::size_t>(column)];
}

std::string Localization::GetTermTranslation(std::string_view key) {
    // The code must match exactly: with the columns "en" and "zh-CN", the code "zh-TW" answers
    // empty and falls back to no other language.
    const auto column = LanguageColumn(currentLanguageCode_);
    return column ? GetTermTranslation(key, *column) : std::string();
}

std::optional<int> Localization::LanguageColumn(std::string_view code) {
    EnsureLoaded();
    for (std::size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i] == code) return static_cast<int>(i);
    return std::nullopt;
}

}  // namespace engine
