/*
 * Puts one atomic counter in front of malloc for the plain, array and nothrow forms of operator
 * new. The throwing forms turn a null result into std::bad_alloc and the nothrow forms hand it
 * back, while the deletes go straight to free and leave the counter alone.
 */
#include "CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> s_allocations{0};

void* s_allocate(std::size_t size) {
    // Counted before malloc runs, so a request that fails counts too.
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for zero bytes; asking for one keeps null meaning failure.
    return std::malloc(size == 0 ? 1 : size);
}

void* s_allocateOrThrow(std::size_t size) {
    void* memory = s_allocate(size);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

}  // namespace

uint64_t CountingAllocator::count() { return s_allocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) { return s_allocateOrThrow(size); }
void* operator new[](std::size_t size) { return s_allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return s_allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return s_allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
