#pragma once
// Easing curves (Penner's formulas): map linear progress 0..1 to eased progress. The back and elastic
// curves leave 0..1 on purpose; their tweens overshoot the target and settle on it.

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InSine,
    OutSine,
    InOutSine,
    OutElastic,
    OutBounce,
};

// Eased progress for linear progress t (clamped to 0..1).
[[nodiscard]] float Evaluate(Ease ease, float t);
// "OutCubic", "outCubic" or "out-cubic": the names templates use. Empty when unknown.
[[nodiscard]] std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
