#include "solver/TranspositionTable.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace solver {

namespace {
constexpr std::size_t kInitialSlots = 1 << 12;
constexpr std::uint64_t kLow48 = (std::uint64_t{1} << 48) - 1;

// Tables from this size on get pages of their own: the system hands them out zeroed, takes them
// back whole when the table grows or is cleared, and may back them with large pages, which spares
// address translation on every random lookup.
constexpr std::size_t kOwnPagesFrom = std::size_t{2} << 20;
}  // namespace

void TranspositionTable::Release::operator()(std::uint8_t* bytes) const {
#if defined(__linux__)
    if (mapped) {
        munmap(bytes, size);
        return;
    }
#endif
    std::free(bytes);
}

TranspositionTable::Bytes TranspositionTable::Allocate(std::size_t size) {
#if defined(__linux__)
    if (size >= kOwnPagesFrom) {
        void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
        madvise(pages, size, MADV_HUGEPAGE);
#endif
        return Bytes(static_cast<std::uint8_t*>(pages), Release{size, true});
    }
#endif
    void* bytes = std::calloc(size, 1);
    if (!bytes) throw std::bad_alloc();
    return Bytes(static_cast<std::uint8_t*>(bytes), Release{size, false});
}

// The slot is picked by scaling 32 bits of the entry, so there are at most 2^32 slots.
TranspositionTable::TranspositionTable(std::size_t maxBytes)
    : maxSlots_(std::clamp(maxBytes / kEntryBytes, kInitialSlots, std::size_t{1} << 32)) {}

// The hash's top 48 bits, with the low 16 folded in so that keys differing only there stay apart.
// Empty and tombstone are reserved words; an entry that happens to be one is moved aside, which
// costs nothing but a bit of its spread.
TranspositionTable::Entry TranspositionTable::Stored(Key key) {
    const Entry entry = ((key >> 16) ^ ((key & 0xffff) << 32)) & kLow48;
    return entry <= kTombstone ? entry + 2 : entry;
}

TranspositionTable::Entry TranspositionTable::Load(std::size_t slot) const {
    Entry entry;
    std::memcpy(&entry, bytes_.get() + slot * kEntryBytes, sizeof entry);
    return entry & kLow48;  // little-endian: the entry's six bytes come first
}

void TranspositionTable::Store(std::size_t slot, Entry entry) {
    std::memcpy(bytes_.get() + slot * kEntryBytes, &entry, kEntryBytes);
}

void TranspositionTable::Reset() {
    bytes_.reset();
    slots_ = 0;
    Resize(std::min(kInitialSlots, maxSlots_));
}

// Linear probing stays quick up to about 3/4 full; at the cap the last stretch up to 7/8 is used
// rather than given up, since only then would the search have to stop.
void TranspositionTable::Resize(std::size_t slots) {
    const Bytes old = std::move(bytes_);
    const std::size_t oldSlots = slots_;
    slots_ = slots;
    // Two bytes past the last entry, so that every load may read eight.
    bytes_ = Allocate(slots_ * kEntryBytes + 2);
    count_ = used_ = 0;
    limit_ = slots < maxSlots_ ? slots / 4 * 3 : slots / 8 * 7;
    for (std::size_t i = 0; i < oldSlots; ++i) {
        Entry entry;
        std::memcpy(&entry, old.get() + i * kEntryBytes, sizeof entry);
        entry &= kLow48;
        if (entry > kTombstone) Add(entry);
    }
}

// Places an entry known to be absent.
void TranspositionTable::Add(Entry entry) {
    std::size_t i = SlotOf(entry);
    while (Load(i) != kEmpty) i = Next(i);
    Store(i, entry);
    ++used_;
    ++count_;
}

bool TranspositionTable::Insert(Key key) {
    if (slots_ == 0) Reset();
    const Entry entry = Stored(key);
    std::size_t grave = slots_;
    for (std::size_t i = SlotOf(entry);; i = Next(i)) {
        const Entry slot = Load(i);
        if (slot == entry) return false;
        if (slot == kTombstone && grave == slots_) grave = i;
        if (slot != kEmpty) continue;
        if (grave != slots_) {
            Store(grave, entry);
        } else {
            Store(i, entry);
            ++used_;
        }
        ++count_;
        if (used_ >= limit_ && slots_ < maxSlots_) Resize(std::min(slots_ * 2, maxSlots_));
        return true;
    }
}

void TranspositionTable::Prefetch(Key key) const {
#if defined(__GNUC__) || defined(__clang__)
    if (slots_ > 0) __builtin_prefetch(bytes_.get() + SlotOf(Stored(key)) * kEntryBytes);
#else
    (void)key;
#endif
}

bool TranspositionTable::Contains(Key key) const {
    if (slots_ == 0) return false;
    const Entry entry = Stored(key);
    for (std::size_t i = SlotOf(entry);; i = Next(i)) {
        const Entry slot = Load(i);
        if (slot == entry) return true;
        if (slot == kEmpty) return false;
    }
}

void TranspositionTable::Reopen(Key key) {
    if (slots_ == 0) return;
    const Entry entry = Stored(key);
    for (std::size_t i = SlotOf(entry); Load(i) != kEmpty; i = Next(i))
        if (Load(i) == entry) {
            Store(i, kTombstone);
            --count_;
            return;
        }
}

}  // namespace solver
