/*
 * Converts a value's stored text to a boolean or a number on request; text that does not convert
 * gives a failure quoting it, which lets AdConfig fall back to its caller's default.
 */
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "ads/config/RemoteConfigService.h"

namespace pz {
namespace {

std::string Lower(std::string text) {
    // tolower is undefined for most negative values, hence the unsigned char parameter for bytes
    // above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

// Case is ignored but blanks are not: "Yes" is true and " yes" fails. Empty text counts as false.
ValueResult<bool> ConfigValue::BooleanValue() const {
    // The spellings the service's own clients accept.
    const std::string word = Lower(text);
    for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
        if (word == yes) return {true, ""};
    for (const char* no : {"0", "false", "f", "no", "n", "off", ""})
        if (word == no) return {false, ""};
    return ValueResult<bool>::Failed("\"" + text + "\" cannot be converted to a boolean");
}

ValueResult<double> ConfigValue::DoubleValue() const {
    // Only this view is trimmed, so a failure still quotes the text as stored.
    std::string_view number = text;
    while (!number.empty() && std::isspace(static_cast<unsigned char>(number.front())))
        number.remove_prefix(1);
    while (!number.empty() && std::isspace(static_cast<unsigned char>(number.back())))
        number.remove_suffix(1);
    // One sign at most: "+-1" is no number.
    if (number.size() > 1 && number[0] == '+' && number[1] != '-') number.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || ec != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return ValueResult<double>::Failed("\"" + text + "\" cannot be converted to a number");
    return {value, ""};
}

}  // namespace pz
