/*
 * Maps each simulated format to its text name and back. FormatName holds the spellings, and
 * FormatFromName searches through it, so a name is written in one place only.
 */
#pragma once
// The formats of the simulated ad network, with the names its settings and the harness use.

#include <array>
#include <optional>
#include <string_view>

namespace pz::sim {

enum class AdSimFormat { Banner, Interstitial, Video, RVInterstitial, AppOpen };

// Must list every enumerator: FormatFromName searches only this array, so a format left out would
// have a name that is never found.
inline constexpr std::array<AdSimFormat, 5> kAdSimFormats = {AdSimFormat::Banner, AdSimFormat::Interstitial,
                                                             AdSimFormat::Video, AdSimFormat::RVInterstitial,
                                                             AdSimFormat::AppOpen};

[[nodiscard]] constexpr std::string_view FormatName(AdSimFormat format) {
    switch (format) {
        case AdSimFormat::Banner:
            return "banner";
        case AdSimFormat::Interstitial:
            return "interstitial";
        case AdSimFormat::Video:
            return "video";
        case AdSimFormat::RVInterstitial:
            return "rvinterstitial";
        case AdSimFormat::AppOpen:
            return "appopen";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "banner";
}

// The match is exact, including case: "video" gives Video, while "Video" gives nullopt.
[[nodiscard]] constexpr std::optional<AdSimFormat> FormatFromName(std::string_view name) {
    for (AdSimFormat format : kAdSimFormats)
        if (FormatName(format) == name) return format;
    return std::nullopt;
}

[[nodiscard]] constexpr bool IsRewarded(AdSimFormat format) {
    return format == AdSimFormat::Video || format == AdSimFormat::RVInterstitial;
}

}  // namespace pz::sim
