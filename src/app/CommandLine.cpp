/*
 * Turns the program's arguments into a set of options, or into an error text and no result.
 * Arguments are read from left to right; switches without a value are handled first, and the rest
 * take the next argument as theirs. Numbers go through strict helpers that refuse partial matches,
 * so a typo is reported instead of half understood. The safe area is settled after the loop, since
 * it depends on the final screen height.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace app {
namespace {

// A whole number written with digits alone (a leading minus allowed), within the range of long long.
bool ParseWhole(const std::string& text, long long& out) {
    // An empty text and a lone "-" both have as many characters as the sign takes, so the size
    // test refuses them. "+5" and " 5" fail on their first character.
    const std::size_t digits = text.starts_with('-') ? 1 : 0;
    if (text.size() == digits || text.find_first_not_of("0123456789", digits) != std::string::npos)
        return false;
    // strtoll reports overflow through errno alone, and errno keeps old values, so it has to be
    // cleared first.
    errno = 0;
    out = std::strtoll(text.c_str(), nullptr, 10);
    return errno == 0;
}

// Exactly `count` whole numbers joined by `separator`: "720x1280x3" or "420,1" is refused, not cut short.
bool ParseInts(const std::string& text, char separator, std::vector<long long>& out, std::size_t count) {
    out.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        long long value = 0;
        // An empty piece is no number, so "1,,2" and a trailing separator are refused.
        if (!ParseWhole(text.substr(start, end == std::string::npos ? std::string::npos : end - start),
                        value))
            return false;
        out.push_back(value);
        if (end == std::string::npos) return out.size() == count;
        // More text follows although enough numbers were read: "720x1280x3" with a count of 2
        // stops here, while "420,1" with a count of 4 fails on the line above.
        if (out.size() == count) return false;
        start = end + 1;
    }
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: solitaire [--data-dir DIR] [--assets-dir DIR] [--screen WxH] [--dpi N] [--safe-area "
           "X,Y,W,H]\n"
           "                 [--now YYYY-MM-DDTHH:MM:SS] [--seed N] [--language CODE] [--pref KEY=VALUE]...\n"
           "                 [--config-url URL] [--analytics-url URL] [--ads-sim KEY=VALUE,...]\n"
           "                 [--open-url-log FILE] [--headless]\n"
           "                 [--script FILE] [--benchmark] [--window-log]\n";
}

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset. With neither variable the directory is
    // relative to where the program was started.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/solitaire";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/solitaire";
    return ".solitaire";
}

std::optional<CommandLine> CommandLine::Parse(int argc, const char* const* argv, std::string& error) {
    CommandLine cl;
    cl.options.dataDir = DefaultDataDir();
    bool safeAreaFromTop = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Moves the loop on as it reads, so the value isn't parsed again as an argument. It takes
        // whatever comes next: "--data-dir --headless" makes "--headless" the directory.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        std::vector<long long> n;
        // Switches without a value have to be matched before value() is called below, or they
        // would swallow the argument after them.
        if (arg == "--headless") {
            cl.headless = true;
            continue;
        }
        if (arg == "--benchmark") {
            cl.benchmark = true;
            continue;
        }
        if (arg == "--window-log") {
            cl.windowLog = true;
            continue;
        }
        // Returns at once, so later arguments and the safe-area check are skipped.
        if (arg == "--help" || arg == "-h") {
            cl.help = true;
            return cl;
        }
        auto v = value();
        if (!v) {
            error = std::string("missing value after ") + std::string(arg);
            return std::nullopt;
        }
        if (arg == "--data-dir") {
            cl.options.dataDir = *v;
        } else if (arg == "--assets-dir") {
            cl.options.assetsDir = *v;
        } else if (arg == "--screen") {
            // ParseInts comes first because n has its two entries only when it succeeds. The
            // limits are tested on long long, so the casts to int below can't overflow.
            if (!ParseInts(*v, 'x', n, 2) || n[0] < 64 || n[1] < 64 || n[0] > 8192 || n[1] > 8192) {
                error = "--screen wants WxH, for example 720x1280";
                return std::nullopt;
            }
            cl.options.screen.width = int(n[0]);
            cl.options.screen.height = int(n[1]);
        } else if (arg == "--dpi") {
            if (!ParseInts(*v, ',', n, 1) || n[0] < 50 || n[0] > 1000) {
                error = "--dpi wants a number from 50 to 1000";
                return std::nullopt;
            }
            cl.options.screen.dpi = float(n[0]);
        } else if (arg == "--safe-area") {
            // The origin may be 0 but the size may not. Whether the area fits is left until the
            // screen size is final.
            if (!ParseInts(*v, ',', n, 4) || n[2] <= 0 || n[3] <= 0 || n[0] < 0 || n[1] < 0) {
                error = "--safe-area wants X,Y,W,H in pixels";
                return std::nullopt;
            }
            // Given from the top left like every harness coordinate; flipped once the height is known.
            cl.options.screen.safeArea = {float(n[0]), float(n[1]), float(n[2]), float(n[3])};
            safeAreaFromTop = true;
        } else if (arg == "--now") {
            cl.options.now = engine::DateTime::Parse(*v);
            if (!cl.options.now) {
                error = "--now wants YYYY-MM-DDTHH:MM:SS";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            // Digits only: strtoull would take "-1" as the largest seed and " 7" as 7.
            errno = 0;
            const unsigned long long seed = std::strtoull(v->c_str(), nullptr, 10);
            // The text is tested after the conversion, but a wrong seed is still dropped: a sign,
            // a space, an empty value or a number past the range all end here.
            if (v->empty() || v->find_first_not_of("0123456789") != std::string::npos || errno) {
                error = "--seed wants a whole number";
                return std::nullopt;
            }
            cl.options.seed = seed;
        } else if (arg == "--language") {
            cl.options.language = *v;
        } else if (arg == "--pref") {
            // Splits at the first "=", so "a=b=c" gives key "a" and value "b=c". "a=" is allowed
            // and has an empty value; "=x" has no key and is refused. Repeated keys are kept in
            // the order given.
            const auto eq = v->find('=');
            if (eq == std::string::npos || eq == 0) {
                error = "--pref wants KEY=VALUE";
                return std::nullopt;
            }
            cl.prefs.emplace_back(v->substr(0, eq), v->substr(eq + 1));
        } else if (arg == "--config-url") {
            // Checked where it is fetched: https, or http to this machine.
            if (v->empty()) {
                error = "--config-url wants an address";
                return std::nullopt;
            }
            cl.options.remoteSettingsUrl = *v;
        } else if (arg == "--analytics-url") {
            // Checked where it is posted to: https, or http to this machine.
            if (v->empty()) {
                error = "--analytics-url wants an address";
                return std::nullopt;
            }
            cl.options.analyticsUrl = *v;
        } else if (arg == "--ads-sim") {
            // Checked by the network itself: a bad setting is logged and the packaged ones are kept.
            cl.adsSim = *v;
        } else if (arg == "--open-url-log") {
            if (v->empty()) {
                error = "--open-url-log wants a file";
                return std::nullopt;
            }
            cl.openUrlLog = *v;
        } else if (arg == "--script") {
            cl.script = *v;
        } else {
            error = "unknown argument " + std::string(arg);
            return std::nullopt;
        }
    }
    // Waits for the end of the loop because --screen may follow --safe-area.
    if (safeAreaFromTop) {
        auto& area = cl.options.screen.safeArea;
        // Turns a distance from the top into one from the bottom: on a 1280 high screen, Y 100 and
        // H 1000 give 1280 - 1100 = 180.
        area.y = float(cl.options.screen.height) - (area.y + area.height);
        // A negative y means the area ran past the bottom edge. The left and top edges need no
        // test, as negative X and Y were refused earlier.
        if (area.x + area.width > float(cl.options.screen.width) || area.y < 0) {
            error = "--safe-area lies outside the screen";
            return std::nullopt;
        }
    }
    return cl;
}

}  // namespace app
