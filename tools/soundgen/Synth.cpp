/*
 * Generates each voice sample by sample into its own buffer, as a waveform multiplied by a shared
 * attack and decay envelope. Time comes from the sample index at the clip rate, so voices line up
 * with the clip they are mixed into.
 */
#include "Synth.h"

#include "Clip.h"

#include <cmath>
#include <numbers>
#include <random>

namespace soundgen {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

std::vector<float> Buffer(double seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * Clip::kRate));
}

// Linear attack times exponential decay, both running from t = 0. `decay` is the time to fall to
// about 37%, so it must not be zero; a zero attack skips the ramp.
double Envelope(double t, double attack, double decay) {
    const double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    return a * std::exp(-t / decay);
}

}  // namespace

std::vector<float> Synth::Bell(double freq, double seconds, double decay) {
    auto out = Buffer(seconds);
    // Each row holds frequency ratio, level and decay scale: at 440 Hz the second sounds at 880
    // Hz, level 0.35, fading in 0.6 of the decay time.
    const double partials[][3] = {{1.0, 1.0, 1.0}, {2.0, 0.35, 0.6}, {3.01, 0.18, 0.4}, {4.2, 0.08, 0.25}};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / Clip::kRate;
        double v = 0;
        for (const auto& p : partials)
            v += p[1] * std::sin(kTwoPi * freq * p[0] * t) * Envelope(t, 0.004, decay * p[2]);
        out[i] = static_cast<float>(v * 0.6);
    }
    return out;
}

std::vector<float> Synth::Blip(double freq, double seconds, double decay, double glide) {
    auto out = Buffer(seconds);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / Clip::kRate;
        // Accumulating phase keeps the pitch right while it glides: 180 Hz with glide -600 reaches
        // 150 Hz after 0.05 s.
        phase += kTwoPi * (freq + glide * t) / Clip::kRate;
        out[i] = static_cast<float>(std::sin(phase) * Envelope(t, 0.002, decay));
    }
    return out;
}

std::vector<float> Synth::Noise(double seconds, double centre, double centreEnd, double q, double attack,
                                double decay, unsigned seed) {
    auto out = Buffer(seconds);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> white(-1, 1);
    // State-variable band-pass; its centre glides over the clip.
    double low = 0, band = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / Clip::kRate;
        const double fc = centre + (centreEnd - centre) * (t / seconds);
        // Capping the centre at a sixth of the rate (7350 Hz) keeps f at most 1, since this filter
        // form becomes unstable at high f.
        const double f = 2 * std::sin(std::numbers::pi * std::min(fc, Clip::kRate / 6.0) / Clip::kRate);
        // Uses the previous sample's low and band, so the three updates must stay in this order; a
        // larger q damps less and narrows the band.
        const double high = white(rng) - low - band / q;
        band += f * high;
        low += f * band;
        out[i] = static_cast<float>(band * Envelope(t, attack, decay));
    }
    return out;
}

std::vector<float> Synth::Buzz(double freq, double seconds) {
    auto out = Buffer(seconds);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / Clip::kRate;
        double v = 0;
        // Harmonic 1 has weight 1, harmonic 3 about 0.17.
        for (int h = 1; h <= 9; h += 2) v += std::sin(kTwoPi * freq * h * t) / (h * h * 0.6 + 0.4);
        const double tremolo = 0.75 + 0.25 * std::sin(kTwoPi * 18 * t);
        out[i] = static_cast<float>(v * tremolo * Envelope(t, 0.01, seconds * 0.8));
    }
    return out;
}

}  // namespace soundgen
