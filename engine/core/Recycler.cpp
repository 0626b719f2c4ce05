/*
 * Hands out memory in 64-byte size classes and keeps returned blocks on a free list per class for
 * the next request of that class. Take and Give work out the class from the size alone, so Give
 * must be told the size Take was asked for. The lists have no locking.
 */
#include "engine/core/Recycler.h"

#include <array>
#include <new>

namespace engine::recycler {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif

constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;  // blocks of 64 .. 4096 bytes

// The link sits in the free block's own first bytes, so the lists need no memory of their own.
struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::array<FreeBlock*, kClasses> head{};
    std::size_t count = 0;
};

Lists& L() {
    static Lists lists;
    return lists;
}

// The size class of `size`, or kClasses when it is too large to keep.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

}  // namespace

void* Take(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (!kRecycle || c >= kClasses) return ::operator new(size);
    Lists& l = L();
    if (FreeBlock* b = l.head[c]) {
        l.head[c] = b->next;
        --l.count;
        return b;
    }
    // Rounded up to the full class so the block fits any later request of it: 100 bytes is class 1
    // and gets 128.
    return ::operator new((c + 1) * kGrain);
}

void Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(size);
    if (!kRecycle || c >= kClasses) {
        ::operator delete(block);
        return;
    }
    Lists& l = L();
    auto* b = static_cast<FreeBlock*>(block);
    b->next = l.head[c];
    l.head[c] = b;
    ++l.count;
}

void Purge() noexcept {
    Lists& l = L();
    for (FreeBlock*& head : l.head) {
        while (FreeBlock* b = head) {
            head = b->next;
            ::operator delete(b);
        }
    }
    l.count = 0;
}

std::size_t FreeBlocks() noexcept { return L().count; }

}  // namespace engine::recycler
