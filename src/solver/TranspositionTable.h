#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace solver {

// Set of visited positions, 6 bytes an entry: 48 bits folded from the 64-bit hash. The top of those
// bits picks the slot (so the table can grow without the position at hand) and all 48 confirm it: a
// new position passes for a visited one only when it matches one of the few entries its lookup
// passes, about once in 10^14 lookups. Starts small and doubles up to a byte cap, the last step
// filling the cap, so easy deals cost almost nothing to clear and hard ones stay bounded.
//
// A key can be reopened: its slot becomes a tombstone, so the next Insert of that key counts as
// new. The solver uses it for positions left half-searched when it restarts with another order.
class TranspositionTable {
  public:
    using Key = std::uint64_t;

    explicit TranspositionTable(std::size_t maxBytes = kDefaultMaxBytes);

    static constexpr std::size_t kDefaultMaxBytes = std::size_t{48} << 20;
    static constexpr std::size_t kEntryBytes = 6;

    void Reset();
    // True when the key was not there yet.
    bool Insert(Key key);
    bool Contains(Key key) const;
    // Starts loading the slot where a lookup of the key begins, so that several lookups can wait
    // for memory at once.
    void Prefetch(Key key) const;
    void Reopen(Key key);
    // False once the table is as full as its byte cap allows: no Insert may follow.
    bool HasRoom() const { return used_ < limit_; }
    std::size_t Size() const { return count_; }
    std::size_t BytesUsed() const { return slots_ * kEntryBytes; }

  private:
    using Entry = std::uint64_t;  // the low 48 bits are stored
    static constexpr Entry kEmpty = 0;
    static constexpr Entry kTombstone = 1;

    // Zeroed memory for the slots.
    struct Release {
        std::size_t size;
        bool mapped;
        void operator()(std::uint8_t* bytes) const;
    };
    using Bytes = std::unique_ptr<std::uint8_t[], Release>;
    static Bytes Allocate(std::size_t size);

    static Entry Stored(Key key);
    std::size_t SlotOf(Entry entry) const { return static_cast<std::size_t>(((entry >> 16) * slots_) >> 32); }
    std::size_t Next(std::size_t slot) const { return slot + 1 == slots_ ? 0 : slot + 1; }
    Entry Load(std::size_t slot) const;
    void Store(std::size_t slot, Entry entry);
    void Add(Entry entry);
    void Resize(std::size_t slots);

    std::size_t maxSlots_;
    Bytes bytes_;  // slots_ entries of kEntryBytes
    std::size_t slots_ = 0;
    std::size_t count_ = 0;  // live keys
    std::size_t used_ = 0;   // live keys and tombstones
    std::size_t limit_ = 0;  // used_ at which the table grows, or at the cap stops taking keys
};

}  // namespace solver
