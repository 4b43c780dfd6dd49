/*
 * Computes easing curves and finds them by name. Evaluate clamps the progress, then picks a
 * formula by enumerator; the longer curves have helpers that rely on that clamping. EaseFromName
 * reduces a spelling to bare lower-case letters and searches a fixed table, so a new curve needs
 * both a case in the switch and a row in the table.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace engine {
namespace {

constexpr float kBack = 1.70158f;  // the classic 10 % overshoot
constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of equal steepness, joined where each reaches 1. As n = d * d, the first gives
// exactly 1 at t = 1 / d. Each later one is shifted to its lowest point, 0.75, 0.9375 and then
// 0.984375, so the bounces get smaller; at t = 1 the last adds 0.125 * 0.125 = 0.015625 and ends
// on 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Both halves give 0.5 at t = 0.5, so the curve has no jump. At t = 0.25, u is 0.5 and the result
// is about -0.1, the pull back before the move.
float InOutBack(float t) {
    constexpr float c = kBack * 1.525f;
    const float u = 2 * t;
    if (t < 0.5f) return u * u * ((c + 1) * u - c) / 2;
    const float v = u - 2;
    return (v * v * ((c + 1) * v + c) + 2) / 2;
}

float OutElastic(float t) {
    if (t <= 0) return 0;
    // The formula alone would end near 1.0005, because 2^-10 * 0.5 is still left at t = 1; fixing
    // both ends makes the tween land exactly.
    if (t >= 1) return 1;
    constexpr float c = 2 * kPi / 3;
    return std::pow(2.f, -10 * t) * std::sin((10 * t - 0.75f) * c) + 1;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    // Runs from -1 to 0, so the "out" curves are the "in" powers measured back from the end:
    // OutCubic at t = 0.5 gives -0.125 + 1 = 0.875.
    const float u = t - 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return u * u * u + 1;
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 4 * u * u * u + 1;
        case Ease::InBack:
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        case Ease::InOutBack:
            return InOutBack(t);
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::OutBounce:
            return OutBounce(t);
    }
    // Reached only by a value that is none of the enumerators; it runs linearly.
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    // The names must stay in lower case without separators, since they are compared with the
    // reduced key.
    static constexpr std::array<std::pair<std::string_view, Ease>, 15> kNames{{
        {"linear", Ease::Linear},
        {"inquad", Ease::InQuad},
        {"outquad", Ease::OutQuad},
        {"inoutquad", Ease::InOutQuad},
        {"incubic", Ease::InCubic},
        {"outcubic", Ease::OutCubic},
        {"inoutcubic", Ease::InOutCubic},
        {"inback", Ease::InBack},
        {"outback", Ease::OutBack},
        {"inoutback", Ease::InOutBack},
        {"insine", Ease::InSine},
        {"outsine", Ease::OutSine},
        {"inoutsine", Ease::InOutSine},
        {"outelastic", Ease::OutElastic},
        {"outbounce", Ease::OutBounce},
    }};
    std::string key;
    for (char c : name)
        if (c != '-' && c != '_' && c != ' ') key += char(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [n, e] : kNames)
        if (n == key) return e;
    return std::nullopt;
}

}  // namespace engine
