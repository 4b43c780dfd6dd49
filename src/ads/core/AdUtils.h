#pragma once
// Small helpers of the ad library.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pz {

class AdUtils {
  public:
    // 1970-01-01 00:00:00 UTC.
    static constexpr std::chrono::sys_seconds unixTimeStampStart{};

    // Uniform in 0 .. max - 1, from the app's random source (so --seed repeats it); 0 when max <= 1.
    [[nodiscard]] static int GetRandomInt(int max);
    // The same for a 64-bit bound.
    [[nodiscard]] static std::int64_t GetRandomInt64(std::int64_t max);
    // The integer (or decimal fraction) written in `text`, blanks and a sign allowed; `defVal` otherwise.
    [[nodiscard]] static int ParserInt(std::string_view text, int defVal);
    [[nodiscard]] static double ParserDouble(std::string_view text, double defVal);
    // The value of `key` in the URL's query; the last match wins; "" when absent.
    [[nodiscard]] static std::string GetUrlParameter(const std::string& url, const std::string& key);
    // MD5 of the bytes as 32 lower-case hexadecimal digits.
    [[nodiscard]] static std::string Md5Sum(const std::string& text);
    [[nodiscard]] static bool isFileExists(const std::string& path);
    // Creates the folder part (up to the last "/") when missing, then writes the bytes; false on failure.
    static bool CreateFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
    static bool CreateFolder(const std::string& path);
    // %XX sequences decoded (a malformed one is kept as written); "+" stays "+".
    [[nodiscard]] static std::string UnEscapeURL(const std::string& url);
    // The text with control characters shown as \xNN, for log lines of outside text.
    [[nodiscard]] static std::string Printable(std::string_view text);
    [[nodiscard]] static bool HasControlCharacters(std::string_view text);
};

}  // namespace pz
