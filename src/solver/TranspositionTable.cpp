#include "solver/TranspositionTable.h"

namespace solver {

namespace {
constexpr std::size_t kInitialSlots = 1 << 12;
}

void TranspositionTable::Reset() {
    slots_.assign(kInitialSlots, Key{0, 0});
    count_ = 0;
}

bool TranspositionTable::Insert(Key key) {
    if (slots_.empty()) Reset();
    key.check |= 1;  // a zero check word marks an empty slot
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = key.slot & mask;; i = (i + 1) & mask) {
        Key& slot = slots_[i];
        if (slot.check == 0) {
            slot = key;
            ++count_;
            return true;
        }
        if (slot.check == key.check && slot.slot == key.slot) return false;
    }
}

void TranspositionTable::Grow() {
    std::vector<Key> old(slots_.size() * 2, Key{0, 0});
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Key& key : old) {
        if (key.check == 0) continue;
        std::size_t i = key.slot & mask;
        while (slots_[i].check != 0) i = (i + 1) & mask;
        slots_[i] = key;
    }
}

}  // namespace solver
