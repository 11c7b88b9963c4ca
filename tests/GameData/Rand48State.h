#pragma once
// Test helper: the state of a 48-bit stream (Vesk_Rand48Stream) whose next
// draw is a chosen value.

#include <cstdint>

// The 48-bit state whose next draw is r (0 to 2^31 - 1).
inline uint64_t stateBefore(uint64_t r) {
    const uint64_t a = 0x5DEECE66DULL;
    const uint64_t mask = (1ULL << 48) - 1;
    uint64_t inverse = a;  // Newton's iteration for a's inverse modulo 2^64
    for (int i = 0; i < 6; ++i) {
        inverse *= 2 - a * inverse;
    }
    const uint64_t next = r << 17;
    return ((next - 0xB) * inverse) & mask;
}
