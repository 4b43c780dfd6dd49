#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace solver {

// Set of visited positions, one 64-bit hash word per entry: the top bits pick the slot (so the
// table can double without the position at hand) and the whole word confirms it. Starts small and
// doubles up to a byte cap, so easy deals cost almost nothing to clear and hard ones stay bounded.
//
// A key can be reopened: its slot becomes a tombstone, so the next Insert of that key counts as
// new. The solver uses it for positions left half-searched when it restarts with another order.
class TranspositionTable {
  public:
    using Key = std::uint64_t;

    explicit TranspositionTable(std::size_t maxBytes = kDefaultMaxBytes);

    static constexpr std::size_t kDefaultMaxBytes = std::size_t{128} << 20;

    void Reset();
    // True when the key was not there yet.
    bool Insert(Key key);
    void Reopen(Key key);
    // False once the table is as full as its byte cap allows: no Insert may follow.
    bool HasRoom() const { return used_ < limit_; }
    std::size_t Size() const { return count_; }
    std::size_t BytesUsed() const { return slots_.size() * sizeof(Key); }

  private:
    static constexpr Key kEmpty = 0;
    static constexpr Key kTombstone = 1;

    static Key Stored(Key key);
    std::size_t SlotOf(Key key) const { return static_cast<std::size_t>(key >> shift_); }
    void Resize(std::size_t slots);

    std::size_t maxSlots_;
    std::vector<Key> slots_;
    int shift_ = 64;
    std::size_t count_ = 0;  // live keys
    std::size_t used_ = 0;   // live keys and tombstones
    std::size_t limit_ = 0;  // used_ at which the table grows, or at the cap stops taking keys
};

}  // namespace solver
