// Counts every heap allocation of the benchmark program that includes it (once: it replaces the
// global operator new). A benchmark reads `Bench::Allocations()` before and after its loop.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace Bench {
inline std::atomic<long> gAllocations{0};
inline long Allocations() { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace Bench

// GCC cannot see that the replaced operators pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    Bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
