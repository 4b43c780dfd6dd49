/*
 * Accumulates voices into one fixed-length buffer, then shapes it in place. Sums are not clamped
 * while mixing, so Normalize should come last, after Fade has settled the peak.
 */
#include "Clip.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

void Clip::Mix(const std::vector<float>& voice, double start, float gain) {
    // A negative start is treated as 0.
    const auto offset = static_cast<size_t>(std::max(0.0, start) * kRate);
    for (size_t i = 0; i < voice.size() && offset + i < samples_.size(); ++i)
        samples_[offset + i] += voice[i] * gain;
}

float Clip::Peak() const {
    float peak = 0;
    for (float s : samples_) peak = std::max(peak, std::abs(s));
    return peak;
}

void Clip::Normalize(double peakDb) {
    const float peak = Peak();
    // A silent or empty clip would otherwise divide by zero.
    if (peak <= 0) return;
    const auto gain = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
    for (float& s : samples_) s *= gain;
}

void Clip::Fade(double inSeconds, double outSeconds) {
    const auto in = std::min(samples_.size(), static_cast<size_t>(inSeconds * kRate));
    const auto out = std::min(samples_.size(), static_cast<size_t>(outSeconds * kRate));
    // Sample 0 is multiplied by 0; a zero-length ramp skips the loop and its division.
    for (size_t i = 0; i < in; ++i) samples_[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out; ++i) samples_[samples_.size() - 1 - i] *= static_cast<float>(i) / out;
}

}  // namespace soundgen
