#pragma once
// Counts heap allocations made through operator new while counting is on. It replaces the global
// operators, so exactly one source file of a test program may include it.
#include <cstdlib>
#include <new>

namespace alloc_count {
inline bool counting = false;
inline long count = 0;

// Counts the allocations made while `fn` runs.
template <class F>
long During(F&& fn) {
    count = 0;
    counting = true;
    fn();
    counting = false;
    return count;
}
}  // namespace alloc_count

// The operators pair malloc with free, which GCC cannot tell once they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (alloc_count::counting) ++alloc_count::count;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
