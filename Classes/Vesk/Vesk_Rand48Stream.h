#pragma once
// A 48-bit linear stream of its own, x = (0x5DEECE66D * x + 0xB) mod 2^48,
// seeded and drawn like the C library's srand48/lrand48 pair. Vesk_Rand48
// draws from board() (the board's reshuffles); the game state's
// random integers (DataComponent::getRandomInt) draw from gameState(), so
// neither moves the other's sequence. Main thread only.

#include <cstdint>

class Vesk_Rand48Stream {
public:
    Vesk_Rand48Stream() = default;

    // The seed's low 32 bits become the high bits of the state, 0x330E its
    // low 16 bits (as srand48 does).
    void seed(long value);
    // The next value, 0 to 2^31 - 1 (the state's top 31 bits).
    long next();
    // The raw 48-bit state, for tests that replay a sequence.
    uint64_t state() const { return m_nState; }
    void setState(uint64_t state);

    // The board rules' stream, behind Vesk_Rand48.
    static Vesk_Rand48Stream& board();
    // The game state's own draws. Each is 0 until seeded, as an unseeded
    // srand48.
    static Vesk_Rand48Stream& gameState();

private:
    uint64_t m_nState = 0;
};
