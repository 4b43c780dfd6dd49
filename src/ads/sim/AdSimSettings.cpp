/*
 * Reads the simulator's settings from two sources, a JSON document and a string of key=value
 * entries, and puts both through the same range checks. Each of the two entry points works on a
 * copy of the current settings and moves it over the object once the last entry has passed. The
 * helpers may therefore leave their target half written when they fail, and must be handed such a
 * copy. Failure travels as a false return with the reason in `error`.
 */
#include "ads/sim/AdSimSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/JsonSafe.h"

namespace pz::sim {
namespace {

constexpr std::size_t kMaxSettingsBytes = 64 * 1024;
constexpr std::size_t kMaxUnitIdLength = 256;

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "1.5s" parses 1.5 and is then refused because `end` falls short of the text's end. It also
// accepts "inf" and "nan", which the isfinite test turns away.
bool ParseNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Both ends of the range are allowed, so 0 and kMaxSeconds pass. `into` is written only once the
// value has passed.
bool Seconds(double value, const std::string& what, double& into, std::string& error) {
    if (!std::isfinite(value) || value < 0 || value > AdSimSettings::kMaxSeconds) {
        error = what + " must be seconds from 0 to " + std::to_string(int(AdSimSettings::kMaxSeconds));
        return false;
    }
    into = value;
    return true;
}

bool Rate(double value, const std::string& what, double& into, std::string& error) {
    if (!std::isfinite(value) || value < 0 || value > 1) {
        error = what + " must be a rate from 0 to 1";
        return false;
    }
    into = value;
    return true;
}

// Printable ASCII only: a unit id is compared, logged and shown in a dump.
bool UnitId(std::string_view id, std::string& error) {
    // The comparison works whichever way char is signed: a byte above 0x7f is either negative and
    // fails the first half, or large and fails the second. all_of is true for an empty id, hence
    // the separate test for it below.
    const bool printable = std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c < 0x7f; });
    if (id.empty() || id.size() > kMaxUnitIdLength || !printable) {
        error = "a no-fill unit id must be 1 to 256 printable characters";
        return false;
    }
    return true;
}

// A per-format value: "key" sets every format, "key.format" one of them.
bool PerFormat(std::string_view key, std::string_view name, std::string_view value,
               std::array<double, 5>& into, bool rate, std::string& error) {
    double number = 0;
    if (!ParseNumber(value, number)) {
        error = std::string(key) + " needs a number";
        return false;
    }
    // Writes one format's slot, as a rate or as seconds. Every error names the full key as it was
    // typed.
    auto one = [&](AdSimFormat f) {
        return rate ? Rate(number, std::string(key), into[std::size_t(f)], error)
                    : Seconds(number, std::string(key), into[std::size_t(f)], error);
    };
    // A bare key stores the same number for each format, so "fill=1" touches all five slots.
    if (key == name) return std::all_of(kAdSimFormats.begin(), kAdSimFormats.end(), one);
    // ApplyEntry lets through only the bare name or the name followed by a dot, so this skips
    // exactly the dot: "fill.video" leaves "video".
    const auto format = FormatFromName(key.substr(name.size() + 1));
    if (!format) {
        error = "unknown format in " + std::string(key);
        return false;
    }
    return one(*format);
}

// A missing key is no error, and a table may name just some formats; those it leaves out keep the
// value they had.
bool ApplyPerFormatJson(const nlohmann::json& doc, const char* key, std::array<double, 5>& into, bool rate,
                        std::string& error) {
    if (!doc.contains(key)) return true;
    const auto& table = doc[key];
    if (!table.is_object()) {
        error = std::string(key) + " must be an object of formats";
        return false;
    }
    for (const auto& [name, value] : table.items()) {
        const auto format = FormatFromName(name);
        if (!format || !value.is_number()) {
            error = std::string(key) + "." + name + " is not a format with a number";
            return false;
        }
        const double number = value.get<double>();
        const std::string what = std::string(key) + "." + name;
        if (!(rate ? Rate(number, what, into[std::size_t(*format)], error)
                   : Seconds(number, what, into[std::size_t(*format)], error)))
            return false;
    }
    return true;
}

// Each bound is checked and stored by itself before the two are compared. Equal bounds are fine
// and give a fixed latency.
bool SetLatency(double low, double high, AdSimSettings& s, std::string& error) {
    if (!Seconds(low, "latency", s.latencyMin, error) || !Seconds(high, "latency", s.latencyMax, error))
        return false;
    if (s.latencyMin > s.latencyMax) {
        error = "latency's minimum is above its maximum";
        return false;
    }
    return true;
}

// "SECONDS" or "MIN:MAX".
bool Latency(std::string_view value, AdSimSettings& s, std::string& error) {
    // Without a colon the one number is parsed into both bounds, so "0.2" becomes 0.2 to 0.2. With
    // one, the split is at the first colon: "0.1:0.4" gives 0.1 and 0.4, while "1:2:3" is refused
    // because "2:3" is not a number.
    const auto colon = value.find(':');
    double low = 0, high = 0;
    const bool parsed = colon == std::string_view::npos ? ParseNumber(value, low) && ParseNumber(value, high)
                                                        : ParseNumber(value.substr(0, colon), low) &&
                                                              ParseNumber(value.substr(colon + 1), high);
    if (!parsed) {
        error = "latency takes SECONDS or MIN:MAX";
        return false;
    }
    return SetLatency(low, high, s, error);
}

bool ApplyEntry(std::string_view key, std::string_view value, AdSimSettings& s, std::string& error) {
    // Matches "fill" and "fill.video" but not "fillrate": what follows the name has to be a dot.
    auto starts = [&](std::string_view name) {
        return key == name ||
               (key.size() > name.size() && key.substr(0, name.size()) == name && key[name.size()] == '.');
    };
    double number = 0;
    if (key == "latency") return Latency(value, s, error);
    if (starts("fill")) return PerFormat(key, "fill", value, s.fill, true, error);
    if (starts("countdown")) return PerFormat(key, "countdown", value, s.countdown, false, error);
    if (starts("close")) return PerFormat(key, "close", value, s.closeAfter, false, error);
    if (key == "init" || key == "refresh") {
        if (!ParseNumber(value, number)) return (error = std::string(key) + " needs a number", false);
        return Seconds(number, std::string(key), key == "init" ? s.initDelay : s.bannerRefresh, error);
    }
    if (key == "nofill") {
        if (!UnitId(value, error)) return false;
        // Adds to the units already listed, whereas the JSON list replaces them.
        s.noFillUnits.emplace_back(value);
        return true;
    }
    error = "unknown setting " + std::string(key);
    return false;
}

}  // namespace

double AdSimSettings::CloseAfter(AdSimFormat f) const {
    // With a close time of 5 and a countdown of 3 the button comes at 3. Taking the minimum here
    // lets either value be overridden alone.
    return std::min(closeAfter[std::size_t(f)], countdown[std::size_t(f)]);
}

bool AdSimSettings::ApplyJson(std::string_view text, std::string& error) {
    std::string parseError;
    const auto doc = engine::ParseJsonSafe(text, kMaxSettingsBytes, 8, &parseError);
    if (!doc || !doc->is_object()) {
        error = doc ? "the settings are not a JSON object" : "the settings are not JSON: " + parseError;
        return false;
    }
    AdSimSettings next = *this;
    // Reads an optional number of seconds; a key that is absent leaves the copy's value alone and
    // counts as success.
    auto seconds = [&](const char* key, double& into) {
        if (!doc->contains(key)) return true;
        const auto& v = (*doc)[key];
        if (!v.is_number()) return (error = std::string(key) + " must be a number", false);
        return Seconds(v.get<double>(), key, into, error);
    };
    if (doc->contains("latency")) {
        const auto& range = (*doc)["latency"];
        if (!range.is_array() || range.size() != 2 || !range[0].is_number() || !range[1].is_number())
            return (error = "latency must be [min, max]", false);
        if (!SetLatency(range[0].get<double>(), range[1].get<double>(), next, error)) return false;
    }
    if (!seconds("initDelay", next.initDelay) || !seconds("bannerRefresh", next.bannerRefresh) ||
        !ApplyPerFormatJson(*doc, "fill", next.fill, true, error) ||
        !ApplyPerFormatJson(*doc, "countdown", next.countdown, false, error) ||
        !ApplyPerFormatJson(*doc, "closeAfter", next.closeAfter, false, error))
        return false;
    if (doc->contains("noFillUnits")) {
        const auto& units = (*doc)["noFillUnits"];
        if (!units.is_array()) return (error = "noFillUnits must be a list of unit ids", false);
        // A list in the document replaces the earlier one, so an empty list clears it.
        next.noFillUnits.clear();
        for (const auto& unit : units) {
            if (!unit.is_string() || !UnitId(unit.get<std::string>(), error))
                return error.empty() ? (error = "noFillUnits must be a list of unit ids", false) : false;
            next.noFillUnits.push_back(unit.get<std::string>());
        }
    }
    *this = std::move(next);
    return true;
}

bool AdSimSettings::ApplyOverrides(std::string_view text, std::string& error) {
    AdSimSettings next = *this;
    if (text.empty()) return (error = "no settings given", false);
    // Entries apply from left to right, so "fill=1,fill.video=0" fills all formats but video, and
    // the reverse order would fill video too. The bound is inclusive so that a trailing comma
    // still yields one last, empty entry, which is refused for want of a key.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view entry = text.substr(start, comma - start);
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos || equals == 0) {
            error = "expected key=value, got \"" + std::string(entry.substr(0, 64)) + "\"";
            return false;
        }
        if (!ApplyEntry(entry.substr(0, equals), entry.substr(equals + 1), next, error)) return false;
        start = comma + 1;
    }
    *this = std::move(next);
    return true;
}

}  // namespace pz::sim
