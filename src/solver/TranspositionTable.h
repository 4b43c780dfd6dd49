#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace solver {

// Set of visited positions keyed by two independent 64-bit hashes: the first picks the slot, the
// second confirms it, so a false "already seen" (which could turn a win into a wrong "lost") needs
// a 128-bit collision. Starts small and doubles, so easy deals cost almost nothing to clear.
class TranspositionTable {
  public:
    struct Key {
        std::uint64_t slot;
        std::uint64_t check;
    };

    void Reset();
    // True when the key was not there yet.
    bool Insert(Key key);
    std::size_t Size() const { return count_; }
    std::size_t BytesUsed() const { return slots_.size() * sizeof(Key); }

  private:
    void Grow();

    std::vector<Key> slots_;
    std::size_t count_ = 0;
};

}  // namespace solver
