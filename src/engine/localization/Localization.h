#pragma once
// The localization package: the current language code and term lookup from the packaged table
// assets/Localization/Localization.json:
//   { "languages": ["en", "zh-CN", ...],            column order of every term
//     "terms": { "KEY": ["English", "...", ...] } }
// The current language starts as the device language (AppOptions::language, else the environment).
// A missing table, key or translation answers "" and never throws.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Localization {
  public:
    static constexpr std::size_t kMaxTableBytes = 4 * 1024 * 1024;
    static constexpr const char* kTableFile = "Localization/Localization.json";

    // Takes the device language and the assets folder from App::Current() when there is one.
    Localization();

    [[nodiscard]] const std::string& CurrentLanguageCode() const { return currentLanguageCode_; }
    void SetCurrentLanguageCode(std::string code) { currentLanguageCode_ = std::move(code); }

    // The term's text in `column` of its translations; "" when the key or the column is missing.
    [[nodiscard]] std::string GetTermTranslation(std::string_view key, int column);
    // The term's text in the column of the current language code.
    [[nodiscard]] std::string GetTermTranslation(std::string_view key);
    // Column of a language code in the table, none when the table has no such language.
    [[nodiscard]] std::optional<int> LanguageColumn(std::string_view code);

    // Replaces the table with one parsed from `text`; false (and an empty table) when it is malformed.
    bool LoadTable(std::string_view text);

    // "ru_RU.UTF-8" -> "ru", "zh_CN" -> "zh-CN"; "" for "C", "POSIX" or nothing.
    [[nodiscard]] static std::string LanguageCodeFromLocale(std::string_view locale);

  private:
    void EnsureLoaded();

    std::string currentLanguageCode_;
    std::string tablePath_;
    bool loaded_ = false;
    std::vector<std::string> languages_;
    std::map<std::string, std::vector<std::string>, std::less<>> terms_;
};

}  // namespace engine
