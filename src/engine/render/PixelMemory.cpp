#include "engine/render/PixelMemory.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

namespace engine {
namespace {

// A texture asks for its pixels plus SDL's alignment padding: a block fits a request a little smaller.
constexpr std::size_t kSlack = 512;
constexpr std::size_t kMostWaiting = 3;

struct Block {
    void* memory;
    std::size_t size;
};

// Blocks touched and not asked for yet; those still waiting when the program ends are freed with it.
struct Waiting {
    std::mutex mutex;
    std::deque<Block> blocks;  // guarded by mutex
    ~Waiting() {
        const std::lock_guard lock(mutex);
        closed = true;
        for (const Block& b : blocks) std::free(b.memory);
        blocks.clear();
    }
    bool closed = false;  // guarded by mutex
};
Waiting gWaiting;
std::atomic<bool> gInstalled{false};
std::atomic<std::size_t> gHandedOut{0};

void* TakeTouched(std::size_t n) {
    if (n < PixelMemory::kLarge) return nullptr;
    const std::lock_guard lock(gWaiting.mutex);
    if (gWaiting.closed) return nullptr;
    for (auto it = gWaiting.blocks.begin(); it != gWaiting.blocks.end(); ++it)
        if (it->size >= n && it->size - n <= kSlack) {
            void* memory = it->memory;
            gWaiting.blocks.erase(it);
            ++gHandedOut;
            return memory;
        }
    return nullptr;
}

void* Malloc(std::size_t n) {
    if (void* touched = TakeTouched(n)) return touched;
    return std::malloc(n);
}
void* Calloc(std::size_t count, std::size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    if (void* touched = TakeTouched(count * size)) {
        std::memset(touched, 0, count * size);  // in memory already touched: quick
        return touched;
    }
    return std::calloc(count, size);
}
void* Realloc(void* p, std::size_t n) {
    return std::realloc(p, n);
}
void Free(void* p) {
    std::free(p);
}

}  // namespace

void PixelMemory::Install() {
    if (gInstalled.exchange(true)) return;
    if (SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free) != 0) gInstalled = false;
}

bool PixelMemory::installed() {
    return gInstalled;
}

void PixelMemory::TouchAhead(std::size_t bytes) {
    if (!gInstalled || bytes < kLarge) return;
    const std::size_t size = bytes + kSlack;
    void* memory = std::malloc(size);
    if (!memory) return;
    std::memset(memory, 0, size);  // the page faults happen here, on this thread
    std::deque<Block> dropped;
    {
        const std::lock_guard lock(gWaiting.mutex);
        if (gWaiting.closed) {
            std::free(memory);
            return;
        }
        gWaiting.blocks.push_back({memory, size});
        while (gWaiting.blocks.size() > kMostWaiting) {
            dropped.push_back(gWaiting.blocks.front());
            gWaiting.blocks.pop_front();
        }
    }
    for (const Block& b : dropped) std::free(b.memory);
}

std::size_t PixelMemory::handedOut() {
    return gHandedOut;
}

}  // namespace engine
