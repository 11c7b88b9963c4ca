#pragma once
// The process-wide 48-bit linear generator behind the board's reshuffles,
// x = (0x5DEECE66D * x + 0xB) mod 2^48, drawn by the board rules alone (the
// state components' random integers have a stream of their own,
// Vesk_Rand48Stream::gameState()). Our own implementation, so every
// platform gives the same sequence as the C library's srand48/lrand48 pair
// on a desktop.

#include <cstdint>

class Vesk_Rand48 {
public:
    Vesk_Rand48() = delete;

    // The one seeding point: the seed's low 32 bits become the high bits of
    // the state, 0x330E its low 16 bits (as srand48 does).
    static void seed(long value);
    // The next value, 0 to 2^31 - 1 (the state's top 31 bits).
    static long lrand48();

    // The raw 48-bit state, for tests that replay a sequence.
    static uint64_t state();
    static void setState(uint64_t state);
};
