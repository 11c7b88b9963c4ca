#pragma once
// Counts the heap allocations of the benchmark process: the global
// operator new of the benchmark executable is replaced (only there, never in
// a library) by one that counts each call and then takes the memory from
// malloc. The benchmarks read the count before and after what they measure.

#include <cstdint>

namespace CountingAllocator {

// Allocations made since the process started.
uint64_t count();

}  // namespace CountingAllocator
