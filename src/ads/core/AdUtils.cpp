/*
 * Supplies the ad code with random draws, number parsing, URL and log text handling, MD5 and file
 * writing. Parsing and query lookup work on views into the caller's text and copy only the value
 * they return. Bad input and failed file calls are answered with a default, an empty string or
 * false.
 */
#include "ads/core/AdUtils.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/App.h"

namespace pz {
namespace {

std::string_view TrimBlanks(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The whole trimmed text must be the number: "12abc" fails because parsing stops before the end,
// and an out-of-range value fails through `ec`. from_chars takes no leading plus, so it is
// stripped first.
template <class T>
bool ParseNumber(std::string_view text, T& value) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Empty pieces are kept, so n separators give n + 1 parts. The parts point into `text` and must
// not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

int AdUtils::GetRandomInt(int max) {
    return int(GetRandomInt64(max));
}

std::int64_t AdUtils::GetRandomInt64(std::int64_t max) {
    if (max <= 1) return 0;
    // The distribution includes both bounds, hence max - 1.
    std::uniform_int_distribution<std::int64_t> draw(0, max - 1);
    if (engine::App* app = engine::App::Current()) return draw(app->random().generator());
    // One generator per thread, so draws without a current app need no lock.
    thread_local std::mt19937_64 withoutApp{std::random_device{}()};
    return draw(withoutApp);
}

int AdUtils::ParserInt(std::string_view text, int defVal) {
    int value = 0;
    return ParseNumber(text, value) ? value : defVal;
}

double AdUtils::ParserDouble(std::string_view text, double defVal) {
    double value = 0;
    // from_chars also accepts "inf" and "nan"; both end in `defVal`.
    return ParseNumber(text, value) && std::isfinite(value) ? value : defVal;
}

std::string AdUtils::GetUrlParameter(const std::string& url, const std::string& key) {
    const std::size_t mark = url.find('?');
    if (mark == std::string::npos) return "";
    std::string_view query(url);
    query.remove_prefix(mark + 1);
    std::string found;
    for (std::string_view piece : Split(query, '&')) {
        const auto parts = Split(piece, '=');
        // Exactly one '=' is required: "a=b=c" splits into three parts and is skipped, as is a
        // bare "a". The value is returned still escaped.
        if (parts.size() == 2 && parts[0] == key) found = std::string(parts[1]);
    }
    return found;
}

std::string AdUtils::Md5Sum(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr)) return "";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

bool AdUtils::isFileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool AdUtils::CreateFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::size_t slash = path.rfind('/');
    // A file directly under the root, such as "/a", has an empty folder part, so no folder is
    // created for it.
    if (slash != std::string::npos && slash > 0 && !CreateFolder(path.substr(0, slash))) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Flushing before the answer lets buffered write errors count; the destructor would drop them.
    return bool(out.flush());
}

bool AdUtils::CreateFolder(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return true;
    std::filesystem::create_directories(path, ec);
    // Checked again because create_directories also returns false when the folder already exists,
    // for instance when another thread has just made it.
    return std::filesystem::is_directory(path, ec);
}

std::string AdUtils::UnEscapeURL(const std::string& url) {
    std::string out;
    out.reserve(url.size());
    for (std::size_t i = 0; i < url.size(); ++i) {
        // Two characters must follow the percent sign, so a trailing "%4" is copied as written.
        if (url[i] == '%' && i + 2 < url.size()) {
            const int high = HexDigit(url[i + 1]);
            const int low = HexDigit(url[i + 2]);
            if (high >= 0 && low >= 0) {
                out += char(high * 16 + low);
                // Decoded output is not scanned again: "%2541" becomes "%41", not "A".
                i += 2;
                continue;
            }
        }
        out += url[i];
    }
    return out;
}

bool AdUtils::HasControlCharacters(std::string_view text) {
    for (const char c : text)
        if ((unsigned char)c < 0x20 || c == 0x7f) return true;
    return false;
}

std::string AdUtils::Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Without the unsigned cast, UTF-8 bytes from 0x80 up would be negative where char is signed
    // and be escaped as control characters.
    for (const char c : text) {
        if ((unsigned char)c < 0x20 || c == 0x7f)
            out += fmt::format("\\x{:02x}", (unsigned char)c);
        else
            out += c;
    }
    return out;
}

}  // namespace pz
