#include "solver/TranspositionTable.h"

#include <algorithm>
#include <bit>

namespace solver {

namespace {
constexpr std::size_t kInitialSlots = 1 << 12;
}

TranspositionTable::TranspositionTable(std::size_t maxBytes)
    : maxSlots_(std::bit_floor(std::max(maxBytes / sizeof(Key), kInitialSlots))) {}

// Empty and tombstone are reserved words; a hash that happens to be one is moved aside, which
// costs nothing but a bit of its spread.
TranspositionTable::Key TranspositionTable::Stored(Key key) {
    return key <= kTombstone ? key + 2 : key;
}

void TranspositionTable::Reset() {
    slots_.clear();
    Resize(kInitialSlots);
}

// Linear probing stays quick up to about 3/4 full; at the cap the last stretch up to 7/8 is used
// rather than given up, since only then would the search have to stop.
void TranspositionTable::Resize(std::size_t slots) {
    std::vector<Key> old;
    old.swap(slots_);
    slots_.assign(slots, kEmpty);
    shift_ = 64 - std::countr_zero(slots);
    count_ = used_ = 0;
    limit_ = slots < maxSlots_ ? slots / 4 * 3 : slots / 8 * 7;
    for (Key key : old)
        if (key > kTombstone) Insert(key);
}

bool TranspositionTable::Insert(Key key) {
    if (slots_.empty()) Reset();
    key = Stored(key);
    const std::size_t mask = slots_.size() - 1;
    std::size_t grave = slots_.size();
    for (std::size_t i = SlotOf(key);; i = (i + 1) & mask) {
        const Key slot = slots_[i];
        if (slot == key) return false;
        if (slot == kTombstone && grave == slots_.size()) grave = i;
        if (slot != kEmpty) continue;
        if (grave != slots_.size()) {
            slots_[grave] = key;
        } else {
            slots_[i] = key;
            ++used_;
        }
        ++count_;
        if (used_ >= limit_ && slots_.size() < maxSlots_) Resize(slots_.size() * 2);
        return true;
    }
}

void TranspositionTable::Reopen(Key key) {
    if (slots_.empty()) return;
    key = Stored(key);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = SlotOf(key); slots_[i] != kEmpty; i = (i + 1) & mask)
        if (slots_[i] == key) {
            slots_[i] = kTombstone;
            --count_;
            return;
        }
}

}  // namespace solver
