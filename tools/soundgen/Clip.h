#pragma once
// A mono clip of float samples in [-1, 1] at 44.1 kHz, built up by mixing voices into it.

#include <cstddef>
#include <vector>

namespace soundgen {

class Clip {
  public:
    static constexpr int kRate = 44100;

    explicit Clip(double seconds) : samples_(static_cast<std::size_t>(seconds * kRate), 0.f) {}

    [[nodiscard]] std::vector<float>& Samples() { return samples_; }
    [[nodiscard]] const std::vector<float>& Samples() const { return samples_; }
    [[nodiscard]] double Seconds() const { return static_cast<double>(samples_.size()) / kRate; }

    // Mixes a voice in from `start` seconds on; samples past the end are dropped.
    void Mix(const std::vector<float>& voice, double start, float gain = 1.f);
    // Scales the whole clip so its loudest sample sits at `peakDb` dBFS.
    void Normalize(double peakDb);
    // Short ramps at both ends so playback never starts or stops on a click.
    void Fade(double inSeconds, double outSeconds);
    [[nodiscard]] float Peak() const;

  private:
    std::vector<float> samples_;
};

}  // namespace soundgen
