#pragma once

#include <cstdint>

namespace solver {

// Small, fully defined generator: the same seed gives the same deals on every platform, which
// the standard distributions do not promise.
class SplitMix64 {
  public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

    static constexpr std::uint64_t Mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    std::uint64_t Next() {
        state_ += 0x9e3779b97f4a7c15ULL;
        return Mix(state_);
    }

    // Uniform in [0, bound) without modulo bias.
    std::uint64_t Below(std::uint64_t bound) {
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
        std::uint64_t value;
        do value = Next();
        while (value >= limit);
        return value % bound;
    }

  private:
    std::uint64_t state_;
};

}  // namespace solver
