#pragma once
// Small voices the clips are made of: decaying tones, filtered noise bursts, buzzes.

#include <vector>

namespace soundgen {

class Synth {
  public:
    // A bell-like tone: a sine with a few inharmonic partials and an exponential decay.
    static std::vector<float> Bell(double freq, double seconds, double decay);
    // A plain sine with a fast attack and exponential decay; `glide` bends the pitch per second.
    static std::vector<float> Blip(double freq, double seconds, double decay, double glide = 0);
    // White noise through a band-pass around `centre` (which moves to `centreEnd`), shaped by
    // an attack and exponential decay: card slides, snaps and riffles.
    static std::vector<float> Noise(double seconds, double centre, double centreEnd, double q, double attack,
                                    double decay, unsigned seed);
    // A soft square-ish buzz (odd harmonics, rounded) with a tremolo: the refusal sound.
    static std::vector<float> Buzz(double freq, double seconds);
};

}  // namespace soundgen
