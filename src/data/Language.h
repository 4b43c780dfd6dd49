#pragma once
// The interface languages. The value is stored in the settings record and is also the column of
// the language in the localization table.

#include <array>
#include <string_view>

namespace data {

enum class Language : int {
    Engilsh = 0,
    SimplifiedChinese = 1,
    TraditionalChinese = 2,
    French = 3,
    German = 4,
    Korean = 5,
    Portuguese = 6,
    Russian = 7,
    Spanish = 8,
    Japanese = 9,
    Indonesian = 10,
};

inline constexpr std::array<std::string_view, 11> kLanguageCodes = {
    "en", "zh-CN", "zh-TW", "fr", "de", "ko", "pt", "ru", "es", "ja", "id",
};

}  // namespace data
