#pragma once
// The app's one source of random draws, so that --seed makes a whole session reproducible.

#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
  public:
    explicit RandomSource(std::uint64_t seed) : engine_(seed) {}

    void Reseed(std::uint64_t seed) { engine_.seed(seed); }
    // Uniform in [0, 1), single precision.
    float Value() { return std::uniform_real_distribution<float>(0.f, 1.f)(engine_); }
    // Uniform integer in [minInclusive, maxExclusive); answers minInclusive for an empty range.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
    }
    float Range(float minInclusive, float maxInclusive) {
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(engine_);
    }
    std::uint64_t NextSeed() { return engine_(); }
    std::mt19937_64& generator() { return engine_; }

  private:
    std::mt19937_64 engine_;
};

}  // namespace engine
